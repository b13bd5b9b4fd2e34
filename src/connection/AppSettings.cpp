#include "connection/AppSettings.h"

#include "connection/ApplicationFolder.h"

#include <QSettings>

namespace app_settings {

QString value(const QString& group, const QString& key, const QString& defaultValue)
{
    QSettings settings(application_folder::file(FileName), QSettings::IniFormat);
    settings.beginGroup(group);
    return settings.value(key, defaultValue).toString();
}

QString adminPassword()
{
    return value(QStringLiteral("Firebird"), QStringLiteral("AdminPassword"), QStringLiteral("quillnote"));
}

QString firebirdClientLibrary()
{
    return value(QStringLiteral("Firebird"), QStringLiteral("ClientLibrary"), QString());
}

QString remoteServerDatabase()
{
    return value(QStringLiteral("Firebird"), QStringLiteral("RemoteDatabase"),
                 QStringLiteral("localhost/3050:database.fdb"));
}

QString sqlServerOdbcDriver()
{
    return value(QStringLiteral("SqlServer"), QStringLiteral("OdbcDriver"), QStringLiteral("FreeTDS"));
}

QString serverLookupBaseUrl()
{
    return value(QStringLiteral("ConexaoServidor"), QStringLiteral("BaseUrl"), QStringLiteral("http://localhost:8090"));
}

QString serverLookupPassword()
{
    return value(QStringLiteral("ConexaoServidor"), QStringLiteral("Password"), QStringLiteral("#Ferlup3817"));
}

int requestTimeoutSeconds()
{
    bool ok = false;
    const int seconds = value(QStringLiteral("Rede"), QStringLiteral("TimeoutSeconds"), QStringLiteral("15")).toInt(&ok);
    return ok && seconds > 0 ? seconds : 15;
}

} // namespace app_settings
