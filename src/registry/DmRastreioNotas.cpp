#include "registry/DmRastreioNotas.h"

TdmRastreioNotas* dmRastreioNotas = nullptr;
