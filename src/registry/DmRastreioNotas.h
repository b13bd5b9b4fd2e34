#pragma once

#include "connection/ConnectedModule.h"

class TdmRastreioNotas;
extern TdmRastreioNotas* dmRastreioNotas;

// The invoice tracking list.
class TdmRastreioNotas : public ConnectedModule<TdmRastreioNotas, dmRastreioNotas>
{
public:
    TdmRastreioNotas() : ConnectedModule("TdmRastreioNotas") {}
};
