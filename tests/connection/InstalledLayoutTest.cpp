#include "connection/InstalledLayout.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The helper programs are looked for where packaging/ installs them, relative
// to the executable's folder wherever the prefix lies; a build folder keeps
// them beside the executable.
TEST(InstalledLayoutTest, HelperProgramsAreWhereTheInstallationPutsThem)
{
    const QTemporaryDir dir;
    const QString prefixo = QDir(dir.path()).filePath(QStringLiteral("raiz/usr"));
    const QString instalado = QDir(prefixo).filePath(QStringLiteral(INSTALL_BINDIR));
    const QString compilacao = QDir(dir.path()).filePath(QStringLiteral("build/src/app"));
    const struct
    {
        QString pastaDoPrograma;
        bool instalado;
        QString auxiliares;
    } casos[] = {
        {instalado, true, QDir(prefixo).filePath(QStringLiteral(INSTALL_HELPER_DIR))},
        {instalado + QLatin1Char('/'), true, QDir(prefixo).filePath(QStringLiteral(INSTALL_HELPER_DIR))},
        {compilacao, false, compilacao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pastaDoPrograma.toStdString());
        EXPECT_EQ(installed_layout::isInstalled(c.pastaDoPrograma), c.instalado);
        EXPECT_EQ(installed_layout::helperProgramsFolder(c.pastaDoPrograma), c.auxiliares);
    }
}

} // namespace
