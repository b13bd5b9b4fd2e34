#pragma once

#include "connection/ConnectedModule.h"
#include "ui/Messages.h"

class TdmRegras;
extern TdmRegras* dmRegras;

// Shared rule statements, the configuration view and the message component
// `msg` that the library routines report through.
class TdmRegras : public ConnectedModule<TdmRegras, dmRegras>
{
public:
    TdmRegras() : ConnectedModule("TdmRegras") {}

    ui::MessageBoxes msg;
};
