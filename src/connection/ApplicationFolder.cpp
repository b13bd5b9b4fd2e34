/*
 * Resolves file names against the program's folder, which an override shared by the whole process
 * can replace. Overriding with an empty string brings the executable's own folder back.
 */
#include "connection/ApplicationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace application_folder {
namespace {

QString& overridden()
{
    static QString folder;
    return folder;
}

} // namespace

QString path()
{
    return overridden().isEmpty() ? executableFolder() : overridden();
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object (a command-line tool), ask the system.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString file(const QString& name)
{
    // QDir::filePath() returns an absolute name unchanged, whatever the folder.
    return QDir(path()).filePath(name);
}

void override(const QString& folder)
{
    overridden() = folder;
}

} // namespace application_folder
