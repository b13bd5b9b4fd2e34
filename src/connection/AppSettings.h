#pragma once

#include <QString>

// The program's own settings: service addresses, credentials and the database
// administrator password, with built-in defaults. They live in `assistente.ini`
// beside the executable (UTF-8 INI, values without quotes, read afresh at
// every call); a missing file, key or empty value gives the default.
namespace app_settings {

inline const QString FileName = QStringLiteral("assistente.ini");

QString value(const QString& group, const QString& key, const QString& defaultValue);

// [Firebird] AdminPassword: the password of the SYSDBA account.
QString adminPassword();
// [Firebird] ClientLibrary: the client library to load (file name or path).
QString firebirdClientLibrary();
// [Firebird] ServerIdleSeconds: how long the main connection keeps its
// attachment to a Firebird server after the last statement (0: closes it at
// once); 5 unless it reads a whole number of seconds.
int firebirdServerIdleSeconds();
// [Firebird] RemoteDatabase: the database of the second Firebird connection.
QString remoteServerDatabase();

// [SqlServer] OdbcDriver: the ODBC driver that reaches SQL Server.
QString sqlServerOdbcDriver();
// [ConexaoServidor] BaseUrl: scheme, host and port of the server-connection
// lookup service.
QString serverLookupBaseUrl();
// [ConexaoServidor] Password: its basic-authentication password.
QString serverLookupPassword();
// [AssinaturaAC] BaseUrl, User, Password: the AC signature service.
QString signatureServiceUrl();
QString signatureServiceUser();
QString signatureServicePassword();
// [AssinaturaAC] DevelopmentKitSignature: the fixed text a development kit or
// emulator takes as the AC signature; empty (the default) accepts none.
QString developmentKitSignature();
// The software house's CNPJ, which the AC signature binds to the issuer's when
// it is associated with the device ([SoftwareHouse] CNPJ); empty when not set.
QString softwareHouseCnpj();
// [Rede] TimeoutSeconds: how long a web request may wait for its answer.
int requestTimeoutSeconds();

// How long one call to the SAT device may take before its helper is ended:
// [SAT] LimiteSegundos, 30 unless it reads a positive whole number.
int satCallLimitSeconds();

// [Suporte] Usuario, Senha: the support account accepted wherever an
// authorized user is asked for, without consulting the user table.
QString supportUser();
QString supportPassword();
// [Email] Host, Port: the mail (SMTP) server. Security: STARTTLS, TLS (TLS
// from the first byte) or NENHUMA (clear text). User, Password: the mail
// account; no login when the user is empty. Sender: the default sender
// address; the account when empty. CaFile: the authorities (PEM) trusted for
// the server's certificate in place of the system's.
QString mailHost();
int mailPort();
QString mailSecurity();
QString mailUser();
QString mailPassword();
QString mailSender();
QString mailCaFile();
// [Cep] Url: the postal-code lookup service (República Virtual's JSON form).
QString cepServiceUrl();
// [Numeracao] ContentionWaitMs: how long, in all, a counter generator keeps
// trying while other workstations move the counter, and a save numbered by a
// maximum-plus-one generator keeps taking fresh numbers past its tries while
// other workstations store theirs first; 2000 unless it reads a whole number
// of milliseconds.
int numberingContentionWaitMs();
// [Caixa] Arquitetura: 32 or 64, the bits of the suite's cash program, which
// must load the SAT library; 32 unless it reads 64.
int cashProgramBits();

} // namespace app_settings
