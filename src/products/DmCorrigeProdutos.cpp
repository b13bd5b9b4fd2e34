#include "products/DmCorrigeProdutos.h"

TdmCorrigeProdutos* dmCorrigeProdutos = nullptr;

namespace {

// A product is incomplete in a column that is the empty text or null; CHAR
// columns compare ignoring their blank padding, so blanks count as empty too.
QString incompleteList(const char* columns, const char* column)
{
    return QStringLiteral("select codigo, descricao, %1 from produto where %2 = '' or %2 is null")
        .arg(QLatin1String(columns), QLatin1String(column));
}

} // namespace

TdmCorrigeProdutos::TdmCorrigeProdutos()
    : ConnectedModule("TdmCorrigeProdutos"),
      cdsUnidade(QStringLiteral("cdsUnidade"), &connection()),
      cdsNCM(QStringLiteral("cdsNCM"), &connection()),
      cdsCFOP(QStringLiteral("cdsCFOP"), &connection()),
      cdsCFOPSAT(QStringLiteral("cdsCFOPSAT"), &connection()),
      cdsICMS(QStringLiteral("cdsICMS"), &connection()),
      cdsICMSSAT(QStringLiteral("cdsICMSSAT"), &connection())
{
    publish();
    cdsUnidade.setCommandText(incompleteList("unidade", "unidade"));
    cdsNCM.setCommandText(incompleteList("ncm", "ncm"));
    cdsCFOP.setCommandText(incompleteList("cfop", "cfop"));
    cdsCFOPSAT.setCommandText(incompleteList("cfop, cfopsat", "cfopsat"));
    cdsICMS.setCommandText(incompleteList("trib_icms", "trib_icms"));
    cdsICMSSAT.setCommandText(incompleteList("trib_icms, trib_icms_sat", "trib_icms_sat"));
    for (CachedDataSet* list : {&cdsUnidade, &cdsNCM, &cdsCFOP, &cdsCFOPSAT, &cdsICMS, &cdsICMSSAT})
        own(*list);
}
