#include "business/DmNota.h"

TdmNota* dmNota = nullptr;
