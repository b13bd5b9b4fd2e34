#pragma once

#include <QString>

// The connection dialog's text utilities.

// Text with every character equal to the one-character text Busca replaced by
// Troca. Positions 1 to Text's original length are examined in order in the
// text as changed so far, so a longer Troca can itself be examined again and a
// Busca that is not exactly one character changes nothing.
QString BuscaTroca(const QString& Text, const QString& Busca, const QString& Troca);

// Text without its leading and trailing blanks and control characters (every
// character up to U+0020), the way the suite trims what users type.
QString trimBlanks(const QString& Text);
