/*
 * Hands three search lists to the module without giving them statements.
 */
#include "registry/DmObsNFNotas.h"

TdmObsNFNotas* dmObsNFNotas = nullptr;

TdmObsNFNotas::TdmObsNFNotas() : ConnectedModule("TdmObsNFNotas")
{
    publish();
    for (CachedDataSet* list : {&cdsObsNF, &cdsPesqCFOP, &cdsPesqCST})
        own(*list);
}
