#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmObsNFNotas;
extern TdmObsNFNotas* dmObsNFNotas;

// Invoice observation, CFOP and CST search lists; the invoice screens give
// them their statements.
class TdmObsNFNotas : public ConnectedModule<TdmObsNFNotas, dmObsNFNotas>
{
public:
    TdmObsNFNotas();

    CachedDataSet cdsObsNF{QStringLiteral("cdsObsNF"), &connection()};
    CachedDataSet cdsPesqCFOP{QStringLiteral("cdsPesqCFOP"), &connection()};
    CachedDataSet cdsPesqCST{QStringLiteral("cdsPesqCST"), &connection()};
};
