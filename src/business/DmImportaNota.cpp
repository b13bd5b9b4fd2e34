#include "business/DmImportaNota.h"

TdmImportaNota* dmImportaNota = nullptr;
