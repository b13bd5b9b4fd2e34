#include "business/DmNota.h"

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
