/*
 * Opens a data set on one key and saves it through saveDataSet; the two save methods differ only
 * in whether a refusal by the database is shown.
 */
#include "business/Cadastro.h"

#include "business/GravaRegistros.h"
#include "business/SharedMessages.h"
#include "data/CachedDataSet.h"
#include "data/DbError.h"

void TCadastro::pAbrirCadastro(CachedDataSet& vCds, const QString& vOperacao, const QString& vChave,
                               const QString& vTipo)
{
    vCds.close();
    // Checked before first() is used below, which needs a non-empty list.
    if (vCds.paramNames().isEmpty())
        throw DbError(QStringLiteral("O comando de %1 não tem parâmetro").arg(vCds.name()));
    if (vTipo == QLatin1String("I")) {
        bool ok = false;
        const qlonglong key = vChave.trimmed().toLongLong(&ok);
        // A key such as "12a" throws here and leaves the set closed.
        if (!ok)
            throw DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(vChave));
        vCds.setParam(vCds.paramNames().first(), key);
    } else {
        vCds.setParam(vCds.paramNames().first(), vChave);
    }
    vCds.open();
    if (vOperacao == QLatin1String("E"))
        vCds.edit();
    else if (vOperacao == QLatin1String("I"))
        vCds.append();
}

bool TCadastro::fGravaRegistros(CachedDataSet& vCds)
{
    return saveDataSet(vCds, [](const QString& text) { sharedMessages().plain(text); });
}

bool TCadastro::fGravaRegistrosAvisando(CachedDataSet& vCds, const QString& vOQue)
{
    // Tells an error already shown by the callback from a silent refusal, so the user gets one
    // box, not two; reason is used only for the silent case.
    bool reported = false;
    QString reason;
    const bool saved = saveDataSet(
        vCds,
        [&reported](const QString& text) {
            reported = true;
            sharedMessages().plain(text);
        },
        &reason);
    if (!saved && !reported)
        sharedMessages().plain(QStringLiteral("O banco de dados recusou %1; nada foi gravado. Motivo: %2")
                                   .arg(vOQue, reason));
    return saved;
}
