#pragma once

#include <QString>

// What the system's loader said about a library it did not load, as one
// plain Portuguese sentence for the user: a file that is not there, another
// architecture, a library of another system, a missing dependency or symbol.
// The loader's own words follow as the technical detail.
namespace motivo_carregamento {

QString explica(const QString& biblioteca, const QString& doCarregador);

} // namespace motivo_carregamento
