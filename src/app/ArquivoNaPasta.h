#pragma once

#include <QString>

// Whether a file of that name is in the folder, as Windows finds it: names
// compared without regard to letter case, since the users' file system ignores
// it. On Linux the folder is listed and compared the same way.
bool arquivoNaPasta(const QString& pasta, const QString& nome);
