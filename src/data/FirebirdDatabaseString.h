#pragma once

#include <QString>

// Whether a Firebird database string reaches the database through a server
// ("host:path", "host/port:path", "inet://host/path", "\\host\path") rather
// than opening the file with the embedded engine in this process. A drive
// letter ("C:\dados\loja.fdb") names a local file.
bool reachesFirebirdServer(const QString& database);
