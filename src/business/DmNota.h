#pragma once

#include "connection/ConnectedModule.h"

class TdmNota;
extern TdmNota* dmNota;

// Invoice statements and their column rules.
class TdmNota : public ConnectedModule<TdmNota, dmNota>
{
public:
    TdmNota() : ConnectedModule("TdmNota") {}
};
