#pragma once

#include "connection/DmConexao.h"

#include <QString>

class CachedDataSet;
class DbValue;

// The embedded connection a benchmark's modules work through. Derive the
// benchmark's session from it, so the connection is made before the modules.
struct LocalConnection
{
    // Throws when the database cannot be attached.
    explicit LocalConnection(const QString& path);
    TDmConexao conexao;
};

// A value written into a statement for isql-fb.
QString sqlLiteral(const DbValue& value);
// The statement a list ran, with its parameters written in as literals: what
// isql-fb runs as the yardstick of the same work.
QString statementWithValues(const CachedDataSet& list);
