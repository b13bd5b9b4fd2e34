#pragma once

#include "connection/ConnectedModule.h"

class TdmObsNFNotas;
extern TdmObsNFNotas* dmObsNFNotas;

// Invoice observation, CFOP and CST search lists.
class TdmObsNFNotas : public ConnectedModule<TdmObsNFNotas, dmObsNFNotas>
{
public:
    TdmObsNFNotas() : ConnectedModule("TdmObsNFNotas") {}
};
