#pragma once

#include "app/RespostaSat.h"

#include <QString>

// The program's own words for the device's return codes: devices leave the
// message empty or word it in their own way.
namespace codigos_sat {

// What the code means, in one sentence. A code the program does not know is
// named in a generic sentence (the only texts that quote the code).
QString texto(const QString& codigo);

// The reply for the user: the program's text, the device's message when it
// says something else, the validation code and the SEFAZ's code and message
// when present. A reply that could not be read is its problem.
QString explica(const resposta_sat::Resposta& resposta);

} // namespace codigos_sat
