#include "app/ConfigCaixa.h"
#include "connection/IniFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ConfigCaixa, YesNoValuesAreSimOrNao)
{
    TempAppFolder folder;
    const TConfigCaixa config;
    config.SetSAT(false);
    EXPECT_FALSE(config.GetSAT());
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("ConfigCAIXA.ini"))), QByteArray("[NFC]\r\nSAT=N\xC3O\r\n"));
    config.SetSAT(true);
    EXPECT_TRUE(config.GetSAT());

    for (const char* stored : {"sim", "S", " SIM", ""}) {
        folder.write(QStringLiteral("ConfigCAIXA.ini"),
                     QStringLiteral("[NFC]\r\nSAT=%1\r\nNFCIMPRE=%1\r\n[CAIXA]\r\nIMPRESSAO=%1\r\nIMPRESSAOPRINCIPAL=%1\r\n")
                         .arg(QString::fromLatin1(stored)));
        EXPECT_FALSE(config.GetSAT()) << stored;
        EXPECT_FALSE(config.GetNFCImpre()) << stored;
        EXPECT_FALSE(config.GetImpressao()) << stored;
        EXPECT_FALSE(config.GetImpressaoPrincipal()) << stored;
    }
}

TEST(ConfigCaixa, CompanyCodeReadsAsOneWhenMissingEmptyOrZero)
{
    TempAppFolder folder;
    const TConfigCaixa config;
    EXPECT_EQ(config.GetCodEmpresa(), 1);
    struct Case
    {
        const char* stored;
        int code;
    };
    for (const Case c : {Case{"", 1}, Case{"0", 1}, Case{"7", 7}, Case{"0012", 12}}) {
        folder.write(QStringLiteral("config.ini"), QStringLiteral("[EMPRESA]\r\nCODIGO=%1\r\n").arg(QString::fromLatin1(c.stored)));
        EXPECT_EQ(config.GetCodEmpresa(), c.code) << c.stored;
    }
    folder.write(QStringLiteral("config.ini"), QStringLiteral("[EMPRESA]\r\nCODIGO=sete\r\n"));
    EXPECT_THROW(config.GetCodEmpresa(), std::exception);
    config.SetCodEmpresa(42);
    EXPECT_EQ(config.GetCodEmpresa(), 42);
}

TEST(ConfigCaixa, PrinterModelIsStoredInCapitalsAToZOnly)
{
    TempAppFolder folder;
    const TConfigCaixa config;
    config.SetImpressoraSAT(QStringLiteral("epson tm-t20 ção"));
    EXPECT_EQ(config.GetImpressoraSAT(), QStringLiteral("EPSON TM-T20 çãO"));
}

TEST(ConfigCaixa, WritingSatKeysLeavesTheConnectionSectionIntact)
{
    TempAppFolder folder;
    const QByteArray before = "[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=C:\\DADOS\\BASE.FDB\r\n";
    folder.write(QStringLiteral("Config.ini"), QString::fromLatin1(before));
    const TConfigCaixa config;
    config.SetCaminhoSAT(QStringLiteral("\\\\CAIXA01\\EPSON"));
    config.SetNomeEmpresa(QStringLiteral("Padaria São João"));
    EXPECT_EQ(fileBytes(folder.file(QStringLiteral("Config.ini"))),
              before + "[SAT]\r\nCAMINHO=\\\\CAIXA01\\EPSON\r\n[EMPRESA]\r\nNOME=Padaria S\xE3o Jo\xE3o\r\n");
    EXPECT_EQ(config.GetCaminhoSAT(), QStringLiteral("\\\\CAIXA01\\EPSON"));
    EXPECT_EQ(config.GetNroCaixa(), QString());
}

TEST(ConfigCaixa, AWriteTheSystemRefusesRaisesAnErrorNamingTheFile)
{
    TempAppFolder folder;
    const TConfigCaixa config;
    ReadOnlyFolder readOnly(folder.path());
    ASSERT_TRUE(readOnly.effective());
    try {
        config.SetNroCaixa(QStringLiteral("3"));
        FAIL() << "no error";
    } catch (const IniFileError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ConfigCAIXA.ini"))) << e.what();
    }
}

} // namespace
