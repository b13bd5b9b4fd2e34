#include "data/FirebirdClient.h"

#include "data/DbError.h"

#include <QHash>
#include <QLibrary>
#include <QList>

#include <firebird/Interface.h>

namespace firebird_client {

QString defaultLibrary()
{
#ifdef Q_OS_WIN
    return QStringLiteral("fbclient.dll");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

Firebird::IMaster* master(const QString& library)
{
    // Loaded libraries are never unloaded: the engine keeps threads and state
    // alive until the process ends.
    static QHash<QString, Firebird::IMaster*> loaded;
    // Kept reachable, never destroyed: a QLibrary torn down at exit could
    // outlive Qt's own library registry.
    static auto* libraries = new QList<QLibrary*>;
    const QString name = library.isEmpty() ? defaultLibrary() : library;
    if (auto it = loaded.constFind(name); it != loaded.constEnd())
        return *it;

    auto* lib = new QLibrary(name);
    lib->setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib->load()) {
        const QString reason = lib->errorString();
        delete lib;
        throw DbError(QStringLiteral("Biblioteca cliente do Firebird não encontrada (%1): %2").arg(name, reason));
    }
    using MasterFn = Firebird::IMaster* (*)();
    auto fn = reinterpret_cast<MasterFn>(lib->resolve("fb_get_master_interface"));
    if (!fn) {
        delete lib;
        throw DbError(QStringLiteral("A biblioteca %1 não é um cliente do Firebird 3 ou mais novo").arg(name));
    }
    libraries->append(lib);
    Firebird::IMaster* m = fn();
    loaded.insert(name, m);
    return m;
}

} // namespace firebird_client
