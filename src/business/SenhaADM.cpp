#include "business/SenhaADM.h"

#include "business/DmRegras.h"
#include "business/SharedMessages.h"
#include "connection/AppSettings.h"
#include "data/Win1252.h"
#include "ui/ErrorHandler.h"

#include <exception>
#include <stdexcept>

namespace {

UserAutorizadoOpener g_openDialog;

enum class Resultado { Autorizado, SemPermissao, Invalido };

// Looks the user up by name, then by password. The password is compared here,
// character for character: an engine's '=' may ignore letter case or accents
// (SQL Server's usual collations) and trailing blanks (every engine). The
// permission is only ever looked up among the columns the opened statement
// describes, never placed in SQL.
Resultado consultaUsuario(const UsuarioInformado& usuario, const QString& vPermissao)
{
    if (!dmRegras)
        throw std::logic_error("o módulo de regras não foi criado");
    // A character the database cannot hold cannot be part of a stored name
    // or password: such a text matches no user, and is never sent.
    if (!win1252::canEncode(usuario.nome) || !win1252::canEncode(usuario.senha))
        return Resultado::Invalido;
    CachedDataSet& aux = dmRegras->cdsAux;
    aux.close();
    aux.setCommandText(QStringLiteral("select * from USUARIO where NOME = :nome"));
    aux.setParam(QStringLiteral("nome"), usuario.nome);
    aux.open();
    // Checked before any row is looked at: a permission that is not a column
    // of USUARIO is the caller's fault, whatever the user typed.
    if (aux.fieldIndex(vPermissao) < 0) {
        aux.close();
        throw std::invalid_argument(
            QStringLiteral("A permissão \"%1\" não existe na tabela de usuários.").arg(vPermissao).toStdString());
    }
    Resultado resultado = Resultado::Invalido;
    for (aux.first(); !aux.eof(); aux.next()) {
        if (aux.value(QStringLiteral("SENHA")).toText() == usuario.senha) {
            resultado = aux.text(vPermissao) == QLatin1String("S") ? Resultado::Autorizado : Resultado::SemPermissao;
            break;
        }
    }
    aux.close();
    return resultado;
}

} // namespace

void setUserAutorizadoOpener(UserAutorizadoOpener opener)
{
    g_openDialog = std::move(opener);
}

bool fSenhaADM(const QString& vPermissao)
{
    try {
        if (!g_openDialog)
            throw std::logic_error("a janela de usuário autorizado não foi instalada");
        const std::optional<UsuarioInformado> usuario = g_openDialog();
        if (!usuario)
            return false;
        if (usuario->nome == app_settings::supportUser() && usuario->senha == app_settings::supportPassword())
            return true;
        switch (consultaUsuario(*usuario, vPermissao)) {
        case Resultado::Autorizado:
            return true;
        case Resultado::SemPermissao:
            sharedMessages().warning(QStringLiteral("Esse usuário não possui esse tipo de permissão."));
            return false;
        case Resultado::Invalido:
            sharedMessages().warning(QStringLiteral("Senha e/ou nome de usuário inválidos."));
            return false;
        }
    } catch (const std::exception& error) {
        sharedMessages().error(QStringLiteral("Erro na função [fSenhaADM]:  ") + ui::errorMessage(error));
    }
    return false;
}
