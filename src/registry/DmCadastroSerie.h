#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmCadastroSerie;
extern TdmCadastroSerie* dmCadastroSerie;

// Invoice series registry: one series by its ID, and the list of them all.
class TdmCadastroSerie : public ConnectedModule<TdmCadastroSerie, dmCadastroSerie>
{
public:
    TdmCadastroSerie();

    CachedDataSet cdsCadSerieNF{QStringLiteral("cdsCadSerieNF"), &connection()};
    CachedDataSet cdsPesqCadSerieNF{QStringLiteral("cdsPesqCadSerieNF"), &connection()};  // may be replaced
};
