#pragma once

#include "connection/ConnectedModule.h"

class TdmPesquisa;
extern TdmPesquisa* dmPesquisa;

// Search statements.
class TdmPesquisa : public ConnectedModule<TdmPesquisa, dmPesquisa>
{
public:
    TdmPesquisa();
};
