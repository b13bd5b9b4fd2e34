/*
 * Adds packaging to net weight: 10 volumes of 500 g plus 20 kg give 25 kg.
 */
#include "business/CalculoNF.h"

double TCalculoNF::CalculaPesoBruto(double vPesoLiquido, double vPesoVolume, double vQtdeVolumes) const
{
    return vPesoVolume / 1000 * vQtdeVolumes + vPesoLiquido;
}
