#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmDiaCreditoCobranca;
extern TdmDiaCreditoCobranca* dmDiaCreditoCobranca;

// Bank collection days for the receivable credit-date rule.
class TdmDiaCreditoCobranca : public ConnectedModule<TdmDiaCreditoCobranca, dmDiaCreditoCobranca>
{
public:
    TdmDiaCreditoCobranca();

    CachedDataSet cdsDLiberacaoCobranca;  // codBanco and diasCobranca of one bank
};
