#include "app/Instalacao.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class EscreveDllTest : public ::testing::Test
{
protected:
    EscreveDllTest()
    {
        maker = QDir(source.path()).filePath(QStringLiteral("SAT_FABRICANTE_v2.dll"));
        folder.write(QStringLiteral("dllsat.dll"), QStringLiteral("versão antiga"));
        QFile file(maker);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("MZ\x90\x00 biblioteca nova", 20));
    }

    TempAppFolder folder;
    QTemporaryDir source;
    QString maker;
    TInstalacao instalacao;
};

TEST_F(EscreveDllTest, InstallsAnyLibraryUnderTheFixedName)
{
    EXPECT_TRUE(instalacao.EscreveDll(maker));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("dllsat.dll"))), fileBytes(maker));
    EXPECT_FALSE(instalacao.EscreveDll(QDir(source.path()).filePath(QStringLiteral("nao-existe.dll"))));
}

TEST_F(EscreveDllTest, TheInstalledLibraryItselfIsLeftAlone)
{
    const QString installed = folder.file(QStringLiteral("dllsat.dll"));
    const ino_t before = inodeOf(installed);
    EXPECT_TRUE(instalacao.EscreveDll(installed));
    // Only the case of A to Z differs: the same path, so nothing is copied.
    folder.write(QStringLiteral("DLLSAT.DLL"), QStringLiteral("outro arquivo"));
    EXPECT_TRUE(instalacao.EscreveDll(folder.file(QStringLiteral("DLLSAT.DLL"))));
    EXPECT_EQ(inodeOf(installed), before);
    EXPECT_EQ(fileBytes(installed), QStringLiteral("versão antiga").toUtf8());

    // Another spelling of the same file is another path: the copy is made.
    EXPECT_TRUE(instalacao.EscreveDll(folder.path() + QStringLiteral("/./dllsat.dll")));
    EXPECT_NE(inodeOf(installed), before);
    EXPECT_EQ(fileBytes(installed), QStringLiteral("versão antiga").toUtf8());
}

TEST_F(EscreveDllTest, AFolderThatRefusesTheCopyKeepsTheInstalledLibrary)
{
    ReadOnlyFolder readOnly(folder.path());
    ASSERT_TRUE(readOnly.effective());
    EXPECT_FALSE(instalacao.EscreveDll(maker));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("dllsat.dll"))), QStringLiteral("versão antiga").toUtf8());
}

} // namespace
