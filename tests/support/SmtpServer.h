#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// A real SMTP server on a free loopback port (Debian's python3-aiosmtpd, run
// by tests/support/smtp_server.py) for one account. Every mail it takes is
// kept in a temporary folder, decoded by Python's own MIME parser. Started by
// the constructor, stopped by the destructor.
class SmtpServer
{
public:
    // Login in clear text, only after STARTTLS, or on a connection that is
    // TLS from the first byte.
    enum class Security { None, StartTls, Tls };

    struct Attachment
    {
        QString fileName;
        QByteArray bytes;  // decoded
    };
    struct Mail
    {
        QByteArray raw;  // as it arrived
        QString envelopeFrom;
        QStringList envelopeTo;
        QString headerTo;
        QString subject;  // decoded
        QString body;     // decoded text part
        std::vector<Attachment> attachments;
        bool overTls = false;
    };

    // Throws with the server's own output when it does not start.
    SmtpServer(const QString& user, const QString& password, Security security = Security::None);
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    quint16 port() const { return m_port; }
    // The certificate of the TLS modes (for 127.0.0.1 and localhost), PEM.
    QString certificateFile() const;
    // Every mail taken so far, oldest first.
    std::vector<Mail> received() const;

    // A loopback port where nothing listens (bound and released again).
    static quint16 closedPort();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};
