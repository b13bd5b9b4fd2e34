#include "business/DmRegras2.h"

#include "connection/AppSettings.h"

#include <QCoreApplication>

TdmRegras2* dmRegras2 = nullptr;

namespace {

// Anything but the two known modes keeps TLS, so a mistyped setting never
// sends the password in clear text.
MailSecurity mailSecurity(const QString& text)
{
    const QString mode = text.trimmed().toUpper();
    if (mode == QStringLiteral("NENHUMA"))
        return MailSecurity::None;
    if (mode == QStringLiteral("TLS"))
        return MailSecurity::Tls;
    return MailSecurity::StartTls;
}

MailAccount accountFromSettings()
{
    MailAccount account;
    account.host = app_settings::mailHost();
    account.port = app_settings::mailPort();
    account.security = mailSecurity(app_settings::mailSecurity());
    account.user = app_settings::mailUser();
    account.password = app_settings::mailPassword();
    account.timeoutSeconds = app_settings::requestTimeoutSeconds();
    account.caFile = app_settings::mailCaFile();
    return account;
}

} // namespace

TdmRegras2::TdmRegras2() : ConnectedModule("TdmRegras2")
{
    publish();
    mail.onWork = [this](qint64 sent) {
        // The window keeps painting, but no click starts other work inside
        // the transfer.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (ggBar)
            ggBar->setPosition(sent);
    };
    mail.onWorkEnd = [this] {
        if (ggBar)
            ggBar->setPosition(0);
    };
}

void TdmRegras2::EnviarEmail()
{
    MailMessage message = mailMessage;
    if (message.from.trimmed().isEmpty())
        message.from = app_settings::mailSender();
    mail.send(accountFromSettings(), message);
}
