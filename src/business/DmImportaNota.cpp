/*
 * Sets up three queries that read an order, its items and its instalments by the same :nr_integ.
 * They are left closed, and the parameter has to be set on each before it is opened.
 */
#include "business/DmImportaNota.h"

TdmImportaNota* dmImportaNota = nullptr;

TdmImportaNota::TdmImportaNota()
    : ConnectedModule("TdmImportaNota"),
      cdsImPedido(QStringLiteral("cdsImPedido"), &connection()),
      cdsItensPd(QStringLiteral("cdsItensPd"), &connection()),
      cdsCondPgto(QStringLiteral("cdsCondPgto"), &connection())
{
    publish();
    cdsImPedido.setCommandText(QStringLiteral("select * from PEDIDO where NR_INTEG = :nr_integ"));
    // Ordered by ITEM so that the items arrive in a fixed sequence.
    cdsItensPd.setCommandText(QStringLiteral("select * from ITENS_PD where NR_INTEG = :nr_integ order by ITEM"));
    cdsCondPgto.setCommandText(QStringLiteral("select * from CONDI_PGTO where NR_INTEG = :nr_integ order by ID"));
    for (CachedDataSet* dataSet : {&cdsImPedido, &cdsItensPd, &cdsCondPgto})
        own(*dataSet);
}
