#include "business/DmDiaCreditoCobranca.h"

TdmDiaCreditoCobranca* dmDiaCreditoCobranca = nullptr;
