#include "registry/DmObsNFNotas.h"

TdmObsNFNotas* dmObsNFNotas = nullptr;

TdmObsNFNotas::TdmObsNFNotas() : ConnectedModule("TdmObsNFNotas")
{
    for (CachedDataSet* list : {&cdsObsNF, &cdsPesqCFOP, &cdsPesqCST})
        own(*list);
}
