#include "business/GerarCodigos.h"

#include "business/Cadastro.h"
#include "business/ContentionBackoff.h"
#include "business/CriaCds.h"
#include "business/GeraNumeros.h"
#include "business/SharedMessages.h"
#include "business/TextFunctions.h"
#include "connection/AppSettings.h"
#include "connection/DmConexao.h"
#include "data/CachedDataSet.h"
#include "data/DbError.h"
#include "ui/ErrorHandler.h"

namespace {

// The counters' columns; nothing else is ever placed into these statements.
const QString NrInteg = QStringLiteral("NR_INTEG");
const QString NrPedido = QStringLiteral("NR_PEDIDO");

// An error already shown by the save routine: only stops the generator.
struct SaveReported
{
};

} // namespace

std::int64_t TGerarCodigos::nextCounter(CachedDataSet& vCds, const QString& vColuna)
{
    TCadastro cadastro;
    // One login for the read, the write and any retry.
    const DbConnection::KeepOpen oneLogin(*vCds.connection());
    ContentionBackoff backoff{std::chrono::milliseconds(app_settings::numberingContentionWaitMs())};
    int attempts = 0;
    do {
        ++attempts;
        vCds.close();
        vCds.setCommandText(QStringLiteral("select %1 from controle").arg(vColuna));
        vCds.open();
        const DbValue stored = vCds.isEmpty() ? DbValue() : vCds.value(vColuna);
        // No row or a null counter: the first number is 1 (editing an empty
        // view starts the row).
        const std::int64_t number = stored.toText().isEmpty() ? 1 : stored.toInt() + 1;
        if (aposLerContador)
            aposLerContador();
        vCds.edit();
        vCds.setValue(vColuna, number);
        if (cadastro.fGravaRegistros(vCds))
            return number;
        if (vCds.active()) {
            // Not a refusal but an error, already reported: drop the write so
            // it cannot be stored later by someone else's save.
            vCds.close();
            throw SaveReported{};
        }
        // Refused: another workstation wrote the counter first.
    } while (backoff.pause());
    throw DbError(QStringLiteral("o contador %1 foi alterado por outra estação %2 vezes seguidas; tente de novo")
                      .arg(vColuna)
                      .arg(attempts));
}

QString TGerarCodigos::fCriaNrInteg()
{
    try {
        TCriaCds views;
        views.CriarCds();
        return zeroPadded(nextCounter(*cdsAux, NrInteg), 10);
    } catch (const SaveReported&) {
    } catch (const std::exception& error) {
        sharedMessages().plain(QStringLiteral("Erro na função [fCriaNrInteg]:  ") + ui::errorMessage(error));
    }
    return {};
}

QString TGerarCodigos::fCriaNrPedido(CachedDataSet& vCds)
{
    try {
        return zeroPadded(nextCounter(vCds, NrPedido), 6);
    } catch (const SaveReported&) {
    } catch (const std::exception& error) {
        vCds.close();
        sharedMessages().plain(QStringLiteral("Erro na função [fCriaNrPedido]:  ") + ui::errorMessage(error));
    }
    return {};
}

std::int64_t TGerarCodigos::fGeraCodigo(const QString& vTabela, const QString& vCampo)
{
    try {
        const DbConnection::KeepOpen oneLogin(mainConnection());
        TCriaCds views;
        views.CriarCds();
        cdsAux->setCommandText(maxPlusOneStatement(mainConnection(), vTabela, vCampo));
        cdsAux->open();
        const DbValue codigo = cdsAux->isEmpty() ? DbValue() : cdsAux->value(QStringLiteral("codigo"));
        return codigo.toText().isEmpty() ? 1 : codigo.toInt() + 1;
    } catch (const std::exception& error) {
        sharedMessages().plain(QStringLiteral("Erro na função [fGeraCodigo]:  ") + ui::errorMessage(error));
        return 0;
    }
}
