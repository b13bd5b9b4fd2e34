#pragma once

#include "business/Currency.h"

#include <QString>

// The rates the tax formulas read from the database: the invoice module
// answers them with its views, so the formulas depend on this interface alone
// and the invoice module on the formulas, never the other way round.
class AliquotasIcms
{
public:
    // A state's ICMS rates; all 0 when the state has no row.
    struct DoEstado
    {
        Currency icmsEmissao;  // ICMS_EMIS, the interstate rate of the sender
        Currency icmsInterno;  // ICMS_INT
        Currency fcp;
    };

    virtual ~AliquotasIcms() = default;
    // The internal rate of a state, 0 when it has none or it cannot be read
    // (the failure already told).
    virtual Currency fBuscaIcmsIntUF(const QString& uf) = 0;
    // Read afresh; errors reach the caller.
    virtual DoEstado aliquotasDoEstado(const QString& uf) = 0;
    // The product's own ICMS rate (PERC_ICMS), 0 when it has none.
    virtual Currency icmsDoProduto(const QString& codigo) = 0;
};

// The process-wide source, published by the invoice module while it exists.
// Throws when there is none.
AliquotasIcms& aliquotasIcms();
void setAliquotasIcms(AliquotasIcms* fonte);
