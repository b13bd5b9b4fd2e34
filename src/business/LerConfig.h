#pragma once

#include <QString>

// The value of one key of the CONFIG table, read afresh on every call. A
// missing key is reported in a warning box, a failing lookup in an error box;
// both give the empty text.
QString fLerConfig(const QString& vSessao, const QString& vConteudo);
