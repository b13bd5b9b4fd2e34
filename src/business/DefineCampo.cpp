#include "business/DefineCampo.h"

#include "business/CriaCds.h"
#include "business/SharedMessages.h"
#include "data/CachedDataSet.h"
#include "ui/ErrorHandler.h"

#include <memory>

QString fDefineCampo(const QString& vTabela, const QString& vNomeCampo)
{
    // The auxiliary views stay with what this lookup read until the next
    // TCriaCds replaces them, as callers of the library expect.
    static std::unique_ptr<TCriaCds> views;
    try {
        views = std::make_unique<TCriaCds>();
        views->CriarCds();
        cdsAux->setCommandText(QStringLiteral(
            "select tabela, campo from pesquisas where tabela = :tabela and nomecampo = :nomecampo"));
        cdsAux->setParam(QStringLiteral("tabela"), vTabela);
        cdsAux->setParam(QStringLiteral("nomecampo"), vNomeCampo);
        cdsAux->open();
        return cdsAux->text(QStringLiteral("TABELA")) + QLatin1Char('.') + cdsAux->text(QStringLiteral("CAMPO"));
    } catch (const std::exception& error) {
        sharedMessages().plain(QStringLiteral("Erro na função [fDefineCampo]: ") + ui::errorMessage(error));
        return {};
    }
}
