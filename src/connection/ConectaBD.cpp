#include "connection/ConectaBD.h"

#include "connection/ConfigIni.h"
#include "connection/DbOpenFailure.h"
#include "connection/DmConexao.h"
#include "ui/BusyCursor.h"
#include "ui/Messages.h"

QString vTipoConex;

namespace {

ConnectionDialogOpener g_openDialog;

QString tipo()
{
    return fConfigINI(QStringLiteral("CONEXAO"), QStringLiteral("TIPO"));
}

QString conexao(const char* key)
{
    return fConfigINI(QStringLiteral("CONEXAO"), QString::fromLatin1(key));
}

// Opening a database can take seconds (a server, a cold engine): the window
// paints and shows it is busy meanwhile, but not over the dialogs that follow.
template <typename Open>
auto whileBusy(Open&& open)
{
    const ui::BusyCursor busy;
    return open();
}

} // namespace

void setConnectionDialogOpener(ConnectionDialogOpener opener)
{
    g_openDialog = std::move(opener);
}

bool fConectaBD()
{
    bool result = false;
    // A dialog that closes without connecting never sets the result back.
    auto openDialog = [&result](const QString& message) {
        ui::MessageBoxes().error(message);
        if (g_openDialog && g_openDialog())
            result = true;
    };

    if (tipo().isEmpty())
        openDialog(QStringLiteral("As configurações do Banco de Dados não foram encontradas. Configure para iniciar o sistema."));

    if (tipo() == QLatin1String("WEB")) {
        const QString host = conexao("HOSTNAME");
        const QString user = conexao("USUARIO");
        const QString password = conexao("SENHA");
        if (host.isEmpty() || user.isEmpty() || password.isEmpty()) {
            openDialog(QStringLiteral("Configuração do servidor Web não encontrada. Configure para iniciar a aplicação."));
        } else if (whileBusy([&] {
                       return DmConexao->ConectaServer(host, conexao("DATABASE"), user,
                                                       QStringLiteral("getsqldrivermssql"), password);
                   })) {
            result = true;
        } else {
            openDialog(withOpenFailure(
                QStringLiteral("Não foi possível estabelecer uma conexão com o Servidor Web. Verifique sua conexão."),
                DmConexao->MotivoFalha));
        }
    }

    if (tipo() == QLatin1String("LOCAL")) {
        const QString path = conexao("CAMINHO");
        if (path.isEmpty())
            openDialog(QStringLiteral("Configuração do servidor local não encontrada. Configure para iniciar a aplicação."));
        else if (whileBusy([&] { return DmConexao->ConectaLocal(path); }))
            result = true;
        else
            openDialog(withOpenFailure(
                QStringLiteral("Não foi possível estabelecer uma conexão com o Servidor local. Verifique sua conexão."),
                DmConexao->MotivoFalha));
    } else {
        // Whatever else the file says: the connection as it stands. A failure
        // here goes up to the caller.
        whileBusy([] { DmConexao->FBConnection.open(); });
        result = true;
    }

    vTipoConex = tipo();
    return result;
}
