/*
 * Holds one process-wide pointer, not owned here: whoever publishes it must clear it with nullptr
 * before the object dies.
 */
#include "business/AliquotasIcms.h"

#include "data/DbError.h"

namespace {
AliquotasIcms* fonteAtual = nullptr;
}

AliquotasIcms& aliquotasIcms()
{
    if (!fonteAtual)
        throw DbError(QStringLiteral("O módulo de notas não foi criado: as alíquotas de ICMS não podem ser lidas"));
    return *fonteAtual;
}

void setAliquotasIcms(AliquotasIcms* fonte)
{
    fonteAtual = fonte;
}
