#pragma once

#include "connection/ConnectedModule.h"

class TdmRestAtivacao;
extern TdmRestAtivacao* dmRestAtivacao;

// Client of the AC signature web service. Created after the main window, so
// the window may use it from its first showing on, never while it is built.
class TdmRestAtivacao : public ConnectedModule<TdmRestAtivacao, dmRestAtivacao>
{
public:
    TdmRestAtivacao() : ConnectedModule("TdmRestAtivacao") {}
};
