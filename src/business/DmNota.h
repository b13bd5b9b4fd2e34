#pragma once

#include "business/Currency.h"
#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmNota;
extern TdmNota* dmNota;

// Invoice statements and their column rules.
class TdmNota : public ConnectedModule<TdmNota, dmNota>
{
public:
    TdmNota();

    CachedDataSet cdsAux2;        // the module's second auxiliary view (state rate lookup)
    CachedDataSet cdsALIcms;      // rates of one state
    CachedDataSet cdsLocProduto;  // tax data of one product

    // Internal ICMS rate of a state (ICMS_INT), 0 when the state has no row;
    // a failing lookup is told in an information box and gives 0.
    Currency fBuscaIcmsIntUF(const QString& uf);
};
