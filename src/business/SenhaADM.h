#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the user typed in the authorized-user dialog, upper case already.
struct UsuarioInformado
{
    QString nome;
    QString senha;
};

// Creates a fresh authorized-user dialog and shows it modally: the name and
// password when the user confirmed them, nothing when the dialog was closed
// any other way. The program binds it to the real dialog at start-up.
using UserAutorizadoOpener = std::function<std::optional<UsuarioInformado>()>;
void setUserAutorizadoOpener(UserAutorizadoOpener opener);

// Asks for a user who holds the permission, the name of a USUARIO column that
// holds 'S' for the users who have it. The support account of assistente.ini
// is accepted for any permission. Refusals and failures are shown through the
// rules module's message component and give false.
bool fSenhaADM(const QString& vPermissao);
