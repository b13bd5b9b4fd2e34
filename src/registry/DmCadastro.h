#pragma once

#include "connection/ConnectedModule.h"

class TdmCadastro;
extern TdmCadastro* dmCadastro;

// Registry maintenance statements.
class TdmCadastro : public ConnectedModule<TdmCadastro, dmCadastro>
{
public:
    TdmCadastro();
};
