/*
 * Constructing the module publishes it, then takes on its list.
 */
#include "registry/DmRastreioNotas.h"

TdmRastreioNotas* dmRastreioNotas = nullptr;

TdmRastreioNotas::TdmRastreioNotas() : ConnectedModule("TdmRastreioNotas")
{
    publish();
    own(cdsRastreioNF);
}
