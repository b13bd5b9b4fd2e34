#pragma once

#include "connection/ConnectedModule.h"

class TdmCadastroSerie;
extern TdmCadastroSerie* dmCadastroSerie;

// Invoice series registry statements.
class TdmCadastroSerie : public ConnectedModule<TdmCadastroSerie, dmCadastroSerie>
{
public:
    TdmCadastroSerie() : ConnectedModule("TdmCadastroSerie") {}
};
