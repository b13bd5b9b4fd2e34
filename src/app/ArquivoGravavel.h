#pragma once

#include <QString>

// Why `arquivo` could not be written now, or the empty text when it could:
// its folder must take a new file (the settings files and the library are
// replaced through one) and an existing file must open for writing. Only a
// probe file, removed at once, touches the folder.
QString motivoNaoGravavel(const QString& arquivo);
