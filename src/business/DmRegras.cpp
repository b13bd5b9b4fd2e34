#include "business/DmRegras.h"

TdmRegras* dmRegras = nullptr;
