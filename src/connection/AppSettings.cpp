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

} // namespace app_settings
