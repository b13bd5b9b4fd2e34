/*
 * Answers each setting from one key of the INI file, with a built-in default when the key gives
 * nothing. The getters all go through value(), directly or by way of nonNegative(), so a change to
 * how settings are found or defaulted belongs there. Numbers are parsed and range-checked here,
 * and one that fails gives its default; text settings are handed over without validation.
 */
#include "connection/AppSettings.h"

#include "connection/ApplicationFolder.h"

#include "connection/IniFile.h"

namespace app_settings {

QString value(const QString& group, const QString& key, const QString& defaultValue)
{
    // Read afresh every time through the suite's INI layer; this file is UTF-8.
    const QString stored =
        ini_file::read(application_folder::file(FileName), group, key, ini_file::Encoding::Utf8);
    // An empty key counts as a missing one, so blanking a key cannot switch off a default that is
    // not empty.
    return stored.isEmpty() ? defaultValue : stored;
}

QString adminPassword()
{
    return value(QStringLiteral("Firebird"), QStringLiteral("AdminPassword"), QStringLiteral("quillnote"));
}

QString firebirdClientLibrary()
{
    return value(QStringLiteral("Firebird"), QStringLiteral("ClientLibrary"), QString());
}

namespace {

// A whole number of at least zero, else the default.
int nonNegative(const QString& group, const QString& key, int defaultValue)
{
    bool ok = false;
    // The empty default makes toInt fail for a missing key, so absent, malformed and negative
    // values share one way to defaultValue: 0 is kept, while -1 and 2.5 are not.
    const int number = value(group, key, QString()).trimmed().toInt(&ok);
    return ok && number >= 0 ? number : defaultValue;
}

} // namespace

int firebirdServerIdleSeconds()
{
    return nonNegative(QStringLiteral("Firebird"), QStringLiteral("ServerIdleSeconds"), 5);
}

int numberingContentionWaitMs()
{
    return nonNegative(QStringLiteral("Numeracao"), QStringLiteral("ContentionWaitMs"), 2000);
}

QString remoteServerDatabase()
{
    // The default shows the form expected of a Firebird connection string: host, slash, port,
    // colon, then the database.
    return value(QStringLiteral("Firebird"), QStringLiteral("RemoteDatabase"),
                 QStringLiteral("localhost/3050:database.fdb"));
}

QString sqlServerOdbcDriver()
{
    return value(QStringLiteral("SqlServer"), QStringLiteral("OdbcDriver"), QStringLiteral("FreeTDS"));
}

QString serverLookupBaseUrl()
{
    return value(QStringLiteral("ConexaoServidor"), QStringLiteral("BaseUrl"), QStringLiteral("http://localhost:8090"));
}

QString serverLookupPassword()
{
    return value(QStringLiteral("ConexaoServidor"), QStringLiteral("Password"), QStringLiteral("#Ferlup3817"));
}

QString signatureServiceUrl()
{
    return value(QStringLiteral("AssinaturaAC"), QStringLiteral("BaseUrl"), QStringLiteral("http://localhost:450/AssinaturaAc"));
}

QString signatureServiceUser()
{
    return value(QStringLiteral("AssinaturaAC"), QStringLiteral("User"), QStringLiteral("Dramel"));
}

QString signatureServicePassword()
{
    return value(QStringLiteral("AssinaturaAC"), QStringLiteral("Password"), QStringLiteral("#Ferlup3817"));
}

QString developmentKitSignature()
{
    return value(QStringLiteral("AssinaturaAC"), QStringLiteral("DevelopmentKitSignature"), QString());
}

QString softwareHouseCnpj()
{
    return value(QStringLiteral("SoftwareHouse"), QStringLiteral("CNPJ"), QString());
}

int satCallLimitSeconds()
{
    bool ok = false;
    // Zero is refused here, unlike in nonNegative(): 0, -5 and abc all give 30. The default stands
    // twice, as text for a missing key and as a number for a bad one, and the two must change
    // together.
    const int seconds = value(QStringLiteral("SAT"), QStringLiteral("LimiteSegundos"), QStringLiteral("30")).toInt(&ok);
    return ok && seconds > 0 ? seconds : 30;
}

int requestTimeoutSeconds()
{
    bool ok = false;
    const int seconds = value(QStringLiteral("Rede"), QStringLiteral("TimeoutSeconds"), QStringLiteral("15")).toInt(&ok);
    // A timeout of 0 does not mean waiting without limit; it gives 15.
    return ok && seconds > 0 ? seconds : 15;
}

QString supportUser()
{
    // fSenhaADM compares this exactly with a name typed in upper case and at most 15 characters
    // long, so a value set in the file must fit that to match. The password follows the same rule,
    // with a limit of 8.
    return value(QStringLiteral("Suporte"), QStringLiteral("Usuario"), QStringLiteral("SUPORTE"));
}

QString supportPassword()
{
    return value(QStringLiteral("Suporte"), QStringLiteral("Senha"), QStringLiteral("K7316"));
}

QString mailHost()
{
    return value(QStringLiteral("Email"), QStringLiteral("Host"), QStringLiteral("localhost"));
}

int mailPort()
{
    bool ok = false;
    const int port = value(QStringLiteral("Email"), QStringLiteral("Port"), QStringLiteral("587")).toInt(&ok);
    // Accepts the usable TCP ports, 1 to 65535: 465 is kept, while 0 and 70000 give 587.
    return ok && port > 0 && port < 65536 ? port : 587;
}

QString mailSecurity()
{
    return value(QStringLiteral("Email"), QStringLiteral("Security"), QStringLiteral("STARTTLS"));
}

QString mailUser()
{
    return value(QStringLiteral("Email"), QStringLiteral("User"), QString());
}

QString mailPassword()
{
    return value(QStringLiteral("Email"), QStringLiteral("Password"), QString());
}

QString mailSender()
{
    // The default argument is evaluated first, so mailUser() is read even when Sender is set; with
    // both keys empty the result is empty.
    return value(QStringLiteral("Email"), QStringLiteral("Sender"), mailUser());
}

QString mailCaFile()
{
    return value(QStringLiteral("Email"), QStringLiteral("CaFile"), QString());
}

QString cepServiceUrl()
{
    return value(QStringLiteral("Cep"), QStringLiteral("Url"),
                 QStringLiteral("http://cep.republicavirtual.com.br/web_cep.php"));
}

int cashProgramBits()
{
    // Compared as text, so only 64 itself, with blanks around it allowed, selects 64; 064 or x64
    // gives 32.
    return value(QStringLiteral("Caixa"), QStringLiteral("Arquitetura"), QString()).trimmed() == QStringLiteral("64") ? 64
                                                                                                                   : 32;
}

} // namespace app_settings
