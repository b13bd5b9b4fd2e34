#pragma once

#include "data/DbValue.h"

#include <QString>

class SqlDialect;

// What the user typed into a search, as a statement parameter. No text column
// a search reaches is wider than kMaiorTextoPesquisado characters, so a longer
// text can be in no row, nor can one with a character the database's code
// page lacks: its value is NULL, which matches none, where the database would
// refuse it. The parameters are
// declared wide enough for any shorter text, escaped or not.

inline constexpr int kMaiorTextoPesquisado = 1000;

// A typed text compared as a whole: the parameter `nome` and its value.
QString parametroTexto(const QString& nome);
DbValue valorTexto(const QString& digitado);

// Where a pattern may find the typed text in the column.
enum class Trecho { Contem, Inicio };

// "coluna like <parameter nome> escape '\'", with valorPadrao for its value.
QString condicaoPadrao(const QString& coluna, const QString& nome);
// The typed text as that pattern for the dialect's engine, matched as written:
// its own wildcards (%, _, \ and, where LIKE reads them, [ ]) are no
// wildcards. The wildcards travel in the value, not in the statement.
DbValue valorPadrao(const SqlDialect& dialeto, const QString& digitado, Trecho trecho);
