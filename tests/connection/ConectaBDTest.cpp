#include "connection/ConectaBD.h"
#include "connection/ConfigIni.h"
#include "connection/DmConexao.h"
#include "data/DbError.h"
#include "support/MessageRecorder.h"
#include "support/TempAppFolder.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kNoSettings = QStringLiteral(
    "As configurações do Banco de Dados não foram encontradas. Configure para iniciar o sistema.");
const QString kNoWebSettings =
    QStringLiteral("Configuração do servidor Web não encontrada. Configure para iniciar a aplicação.");
const QString kWebFailed =
    QStringLiteral("Não foi possível estabelecer uma conexão com o Servidor Web. Verifique sua conexão.");
const QString kNoLocalSettings =
    QStringLiteral("Configuração do servidor local não encontrada. Configure para iniciar a aplicação.");
const QString kLocalFailed =
    QStringLiteral("Não foi possível estabelecer uma conexão com o Servidor local. Verifique sua conexão.");

class ConectaBDTest : public ::testing::Test
{
protected:
    ConectaBDTest()
    {
        vTipoConex.clear();
        // The dialog a user completes: it connects and writes the settings.
        setConnectionDialogOpener([this] {
            ++dialogs;
            if (!dialogConnects)
                return false;
            if (!DmConexao->ConectaLocal(db.path()))
                return false;
            fGravaINI(QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"), db.path());
            fGravaINI(QStringLiteral("CONEXAO"), QStringLiteral("TIPO"), QStringLiteral("LOCAL"));
            return true;
        });
    }
    ~ConectaBDTest() override { setConnectionDialogOpener({}); }

    std::vector<MessageRecorder::Message> errorBoxes(std::initializer_list<QString> texts)
    {
        std::vector<MessageRecorder::Message> out;
        for (const QString& text : texts)
            out.push_back({ui::MessageKind::Error, text});
        return out;
    }

    TempAppFolder folder;
    TempDatabase db;
    MessageRecorder messages;
    TDmConexao conexao;
    int dialogs = 0;
    bool dialogConnects = true;
};

TEST_F(ConectaBDTest, WithoutSettingsTheDialogOpensAndItsConnectionIsUsed)
{
    EXPECT_TRUE(fConectaBD());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(messages.messages(), errorBoxes({kNoSettings}));
    EXPECT_TRUE(conexao.FBConnection.connected());
    EXPECT_EQ(vTipoConex, QStringLiteral("LOCAL"));
}

TEST_F(ConectaBDTest, ADialogClosedWithoutConnectingLeavesTheInitialConnectionToFail)
{
    dialogConnects = false;
    EXPECT_THROW(fConectaBD(), DbError);  // database.fdb does not exist here
    EXPECT_EQ(messages.messages(), errorBoxes({kNoSettings}));
}

TEST_F(ConectaBDTest, AnUnknownKindOpensTheConnectionAsItStands)
{
    folder.write(QStringLiteral("config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=web\r\nCAMINHO=/nada.fdb\r\n"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QFile::copy(db.path(), folder.file(QStringLiteral("database.fdb"))));
    QDir::setCurrent(folder.path());
    const bool result = fConectaBD();
    QDir::setCurrent(previous);
    EXPECT_TRUE(result);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(conexao.FBConnection.params().value(param::Database), QStringLiteral("database.fdb"));
    EXPECT_EQ(vTipoConex, QStringLiteral("web"));
}

TEST_F(ConectaBDTest, WebSettingsWithoutAPasswordOpenTheDialogWithoutTrying)
{
    folder.write(QStringLiteral("config.ini"),
                 QStringLiteral("[CONEXAO]\r\nTIPO=WEB\r\nHOSTNAME=127.0.0.1\r\nUSUARIO=sa\r\n"));
    EXPECT_TRUE(fConectaBD());
    EXPECT_EQ(messages.messages(), errorBoxes({kNoWebSettings}));
    EXPECT_FALSE(conexao.FBConnection.params().contains(param::HostName));
    EXPECT_EQ(conexao.FBConnection.driverName(), DbConnection::Firebird);
}

TEST_F(ConectaBDTest, AFailedWebConnectionWithNoDatabaseIsTriedThenTheLocalOneUsesFirebird)
{
    // Port 1 on loopback refuses at once.
    folder.write(QStringLiteral("config.ini"), QStringLiteral("[CONEXAO]\r\nTIPO=WEB\r\nHOSTNAME=127.0.0.1,1\r\n"
                                                              "USUARIO=sa\r\nSENHA=segredo\r\nDATABASE=\r\n"));
    EXPECT_TRUE(fConectaBD());
    EXPECT_EQ(messages.messages(), errorBoxes({kWebFailed}));
    EXPECT_EQ(conexao.FBConnection.params().value(param::HostName), QStringLiteral("127.0.0.1,1"));
    EXPECT_EQ(conexao.FBConnection.driverName(), DbConnection::Firebird);
    EXPECT_TRUE(conexao.FBConnection.connected());
    EXPECT_EQ(vTipoConex, QStringLiteral("LOCAL"));
}

TEST_F(ConectaBDTest, LocalSettingsThatFailOpenTheDialog)
{
    struct Case
    {
        QString settings;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\nCAMINHO=/nao/existe.fdb\r\n"), kLocalFailed},
        {QStringLiteral("[CONEXAO]\r\nTIPO=LOCAL\r\n"), kNoLocalSettings},
    };
    for (const Case& c : cases) {
        folder.write(QStringLiteral("config.ini"), c.settings);
        MessageRecorder recorder;
        EXPECT_TRUE(fConectaBD());
        EXPECT_EQ(recorder.messages(), errorBoxes({c.message}));
    }
    EXPECT_EQ(dialogs, 2);
}

TEST_F(ConectaBDTest, WorkingLocalSettingsConnectWithoutADialog)
{
    fGravaINI(QStringLiteral("CONEXAO"), QStringLiteral("TIPO"), QStringLiteral("LOCAL"));
    fGravaINI(QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"), db.path());
    EXPECT_TRUE(fConectaBD());
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(conexao.FBConnection.params().value(param::Database), db.path());
}

} // namespace
