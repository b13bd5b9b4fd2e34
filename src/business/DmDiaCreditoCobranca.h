#pragma once

#include "connection/ConnectedModule.h"

class TdmDiaCreditoCobranca;
extern TdmDiaCreditoCobranca* dmDiaCreditoCobranca;

// Bank collection days for the receivable credit-date rule.
class TdmDiaCreditoCobranca : public ConnectedModule<TdmDiaCreditoCobranca, dmDiaCreditoCobranca>
{
public:
    TdmDiaCreditoCobranca() : ConnectedModule("TdmDiaCreditoCobranca") {}
};
