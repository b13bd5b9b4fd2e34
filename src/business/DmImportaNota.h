#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmImportaNota;
extern TdmImportaNota* dmImportaNota;

// One order as the suite's invoicing screens import it: the order, its items
// and its instalments, each view read by the order's integration number
// (:nr_integ) with every column of its table.
class TdmImportaNota : public ConnectedModule<TdmImportaNota, dmImportaNota>
{
public:
    TdmImportaNota();

    CachedDataSet cdsImPedido;  // PEDIDO
    CachedDataSet cdsItensPd;   // ITENS_PD
    CachedDataSet cdsCondPgto;  // CONDI_PGTO
};
