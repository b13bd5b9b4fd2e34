#pragma once

#include "data/DbError.h"

#include <QString>

#include <vector>

// What a Firebird error is, from its GDS status codes and, where one code
// covers two kinds, its text: shared by the dialect and by the translation of
// the engine's exceptions.
DbError::Kind firebirdErrorKind(const std::vector<long>& codes, const QString& engineText);
