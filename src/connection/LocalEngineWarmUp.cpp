#include "connection/LocalEngineWarmUp.h"

#include "connection/ConfigIni.h"
#include "connection/DmConexao.h"
#include "data/EngineWarmUp.h"

#include <QFileInfo>

void warmUpLocalDatabase()
{
    try {
        if (fConfigINI(QStringLiteral("CONEXAO"), QStringLiteral("TIPO")) != QLatin1String("LOCAL"))
            return;
        // Only a file on this machine: through a server, a failing attachment
        // would make the window's own wait for the same time-out twice.
        const QString path = fConfigINI(QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        ConnectionParams params;
        setLocalFirebirdParams(params, path);
        engine_warm_up::start(params);
    } catch (const std::exception&) {
        // Unreadable settings are the start-up connection's to report.
    }
}
