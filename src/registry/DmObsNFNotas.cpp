#include "registry/DmObsNFNotas.h"

TdmObsNFNotas* dmObsNFNotas = nullptr;
