#include "connection/InstalledLayout.h"

#include "connection/ApplicationFolder.h"

#include <QDir>
#include <QFileInfo>

namespace installed_layout {

bool isInstalled(const QString& executableFolder)
{
#ifdef Q_OS_WIN
    // The suite's workstations keep the program and its helpers together.
    Q_UNUSED(executableFolder);
    return false;
#else
    return QFileInfo(QDir::cleanPath(executableFolder)).fileName() == QStringLiteral(INSTALL_BINDIR_NAME);
#endif
}

QString helperProgramsFolder(const QString& executableFolder)
{
    if (!isInstalled(executableFolder))
        return executableFolder;
    // Relative to the bin folder, so an unpacked package works where it lies.
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral(HELPERS_FROM_BINDIR)));
}

QString helperProgramsFolder()
{
    return helperProgramsFolder(application_folder::executableFolder());
}

} // namespace installed_layout
