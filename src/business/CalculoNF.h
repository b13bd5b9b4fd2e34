#pragma once

// Invoice figures kept in floating point.
class TCalculoNF
{
public:
    // vPesoVolume grams per volume × vQtdeVolumes volumes, in kilograms, plus
    // the net weight; not rounded.
    double CalculaPesoBruto(double vPesoLiquido, double vPesoVolume, double vQtdeVolumes) const;
};
