#include "business/DmNota.h"

#include "business/SharedMessages.h"

TdmNota* dmNota = nullptr;

TdmNota::TdmNota()
    : ConnectedModule("TdmNota"),
      cdsAux2(QStringLiteral("cdsAux2"), &connection()),
      cdsALIcms(QStringLiteral("cdsALIcms"), &connection()),
      cdsLocProduto(QStringLiteral("cdsLocProduto"), &connection())
{
    cdsALIcms.setCommandText(QStringLiteral("select uf, icms_emis, iva, ICMS_INT, fcp from icms where uf = :uf"));
    cdsLocProduto.setCommandText(QStringLiteral(
        "select codigo, descricao, trib_icms, perc_icms, ipi, ncm, origem, perc_subs, redu7, redu12, redu18,"
        " unidade, mod_pis, mod_cofins, cfop from produto where codigo = :codigo"));
    for (CachedDataSet* dataSet : {&cdsAux2, &cdsALIcms, &cdsLocProduto})
        own(*dataSet);
}

Currency TdmNota::fBuscaIcmsIntUF(const QString& uf)
{
    try {
        cdsAux2.close();
        cdsAux2.setCommandText(QStringLiteral("select ICMS_INT from ICMS where UF = :uf"));
        cdsAux2.setParam(QStringLiteral("uf"), uf);
        cdsAux2.open();
        const Currency rate = cdsAux2.isEmpty() ? Currency() : Currency::fromDbValue(cdsAux2.value(QStringLiteral("ICMS_INT")));
        cdsAux2.close();
        return rate;
    } catch (const std::exception&) {
        cdsAux2.close();
        sharedMessages().information(QStringLiteral("Erro na funcao de buscar o icms.Verifique"));
        return {};
    }
}
