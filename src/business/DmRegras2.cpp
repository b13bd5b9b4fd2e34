#include "business/DmRegras2.h"

TdmRegras2* dmRegras2 = nullptr;
