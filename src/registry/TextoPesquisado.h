#pragma once

#include "data/DbValue.h"

#include <QString>

// What the user typed into a search, as a statement parameter.

// Where a pattern may find the typed text in the column.
enum class Trecho { Contem, Inicio };

// "coluna like <parameter nome> escape '\'", with valorPadrao for its value.
QString condicaoPadrao(const QString& coluna, const QString& nome);
// The typed text as that pattern, matched as written: its own %, _ and \ are
// no wildcards. The wildcards travel in the value, not in the statement.
DbValue valorPadrao(const QString& digitado, Trecho trecho);
