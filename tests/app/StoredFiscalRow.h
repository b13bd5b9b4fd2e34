#pragma once

#include "data/DbConnection.h"

// ASSINATURASAT, CODATIVACAOSAT, PATHSAT and VERSAOSAT of a company's stored
// fiscal configuration, read on another connection; empty when there is none.
inline DbRow storedFiscalRow(DbConnection& connection, int code)
{
    const DbResult r = connection.execute(
        QStringLiteral("SELECT ASSINATURASAT, CODATIVACAOSAT, PATHSAT, VERSAOSAT FROM CONFIG_FISCAL WHERE CODEMPRESA = ?"),
        {code});
    return r.rows.empty() ? DbRow() : r.rows[0];
}
