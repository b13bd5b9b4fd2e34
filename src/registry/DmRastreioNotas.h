#pragma once

#include "connection/ConnectedModule.h"
#include "data/CachedDataSet.h"

class TdmRastreioNotas;
extern TdmRastreioNotas* dmRastreioNotas;

// The invoice tracking list; the invoice screens give it its statement.
class TdmRastreioNotas : public ConnectedModule<TdmRastreioNotas, dmRastreioNotas>
{
public:
    TdmRastreioNotas();

    CachedDataSet cdsRastreioNF{QStringLiteral("cdsRastreioNF"), &connection()};
};
