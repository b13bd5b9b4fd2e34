#pragma once

#include "connection/ConnectedModule.h"

class TdmRegras2;
extern TdmRegras2* dmRegras2;

// Order write-off, system-log and price-maintenance statements and the mail client.
class TdmRegras2 : public ConnectedModule<TdmRegras2, dmRegras2>
{
public:
    TdmRegras2() : ConnectedModule("TdmRegras2") {}
};
