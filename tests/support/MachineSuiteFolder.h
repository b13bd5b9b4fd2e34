#pragma once

#include <QByteArray>
#include <QtGlobal>

// The executables the tests start take the suite's folder from the tests
// alone, never from the machine's /etc/assistente-sat.conf, the user's own
// settings file or the session's ASSISTENTE_SAT_PASTA; a test that names one
// sets it for its own process.
inline void ignoreMachineSuiteFolder()
{
    qunsetenv("ASSISTENTE_SAT_PASTA");
    qputenv("ASSISTENTE_SAT_CONF", QByteArrayLiteral("/dev/null"));
    qputenv("XDG_CONFIG_HOME", QByteArrayLiteral("/nonexistent/assistente-sat-tests"));
}
