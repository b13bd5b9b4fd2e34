#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

enum class MailSecurity { None, StartTls, Tls };

// Where mail goes and as whom.
struct MailAccount
{
    QString host;
    int port = 587;
    MailSecurity security = MailSecurity::StartTls;
    QString user;  // no login when empty
    QString password;
    int timeoutSeconds = 15;  // to connect, and the longest a transfer may stall
    QString caFile;           // PEM authorities trusted for TLS in place of the system's
};

// One mail. Addresses are bare (name@domain); attachments are file paths.
struct MailMessage
{
    QString from;
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments;
};

// A mail that was not sent. what() is the user's text in UTF-8, with the
// technical detail on its own line; the account's password never appears.
class MailError : public std::runtime_error
{
public:
    explicit MailError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// An SMTP client: one connection per mail, the text and the attachments as
// MIME parts, login with the account when it has a user.
class MailClient
{
public:
    // While the mail goes out: the bytes sent so far, at every notification.
    std::function<void(qint64 sent)> onWork;
    // Once the transfer has ended, sent or not.
    std::function<void()> onWorkEnd;

    // Blocks until the server took the mail; throws MailError.
    void send(const MailAccount& account, const MailMessage& message) const;
};
