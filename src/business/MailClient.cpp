/*
 * Sends one mail over SMTP with libcurl and turns bad input or a failed transfer into an
 * explanation for the user. send() first checks host, addresses and attachments, then builds
 * recipients, headers and MIME parts, sets the options and blocks in curl_easy_perform. Two
 * callbacks work during the transfer: onDebug notes the last command and reply in a Conversation,
 * and onProgress passes the byte count to onWork, keeping an exception from it in a Transfer.
 * Afterwards send() rethrows that exception, or lets reasonFor() choose a text from the result
 * code and the Conversation.
 */
#include "business/MailClient.h"

#include "connection/AppSettings.h"
#include "ui/FileFailureText.h"
#include "ui/TechnicalDetail.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <curl/curl.h>

#include <exception>
#include <memory>
#include <new>

namespace {

// curl_global_init has to run before other libcurl work. The local static runs it on the first
// call, once even when threads arrive together, and its destructor does the cleanup at program
// exit.
void initialiseCurlOnce()
{
    struct Global
    {
        Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~Global() { curl_global_cleanup(); }
    };
    static const Global global;
}

struct EasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MimeDeleter
{
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// Adds a line to the list and keeps the list owned throughout, also when the allocation fails.
void append(List& list, const QByteArray& line)
{
    // On failure this returns null and leaves the old list as it was, still owned by the caller's
    // List, so the throw leaks nothing.
    curl_slist* head = curl_slist_append(list.get(), line.constData());
    if (!head)
        throw std::bad_alloc();
    (void)list.release();
    // The returned head already contains the old nodes. Ownership is released first because a
    // reset() on its own would free the very nodes that head points to.
    list.reset(head);
}

QString failureText(const QString& reason, const QString& detail = QString())
{
    return ui::withTechnicalDetail(QStringLiteral("Não foi possível enviar o e-mail: %1.").arg(reason), detail);
}

// Control characters shown as blanks, so a quoted value cannot break the text.
QString printable(QString text)
{
    // Carriage return and line feed are control characters too, so a subject with a line break
    // stays one header line.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

// A bare address: no blanks, line breaks or brackets that would change the
// SMTP command it goes into.
QByteArray checkedAddress(const QString& address)
{
    static const QRegularExpression plain(QStringLiteral("^[^\\s<>()\\[\\],;:\"\\\\@]+@[^\\s<>()\\[\\],;:\"\\\\@]+$"));
    if (!plain.match(address).hasMatch())
        throw MailError(failureText(QStringLiteral("o endereço de e-mail \"%1\" não é válido").arg(printable(address))));
    return address.toUtf8();
}

// A host name or IP address, nothing that would change the server's URL.
QByteArray checkedHost(const QString& host)
{
    // The bracketed form is for IPv6 addresses, whose own colons would otherwise run into the port
    // that send() appends.
    static const QRegularExpression name(QStringLiteral("^([A-Za-z0-9_.-]+|\\[[0-9A-Fa-f:.]+\\])$"));
    if (!name.match(host).hasMatch()) {
        throw MailError(failureText(QStringLiteral("o servidor de e-mail \"%1\" não é um nome válido; ele é a "
                                                   "configuração [Email] Host do arquivo %2")
                                        .arg(printable(host), app_settings::FileName)));
    }
    return host.toUtf8();
}

// A header value on one line; other than ASCII as RFC 2047 encoded words,
// each short enough for a header line.
QByteArray headerValue(const QString& text)
{
    const QString line = printable(text);
    bool ascii = true;
    for (const QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return line.toLatin1();
    QByteArray words;
    // Cuts the line into pieces of 12 UTF-16 units. Twelve units are at most 36 UTF-8 bytes, so 48
    // Base64 characters, and with the 12 of the wrapping a word has 60, below the 75 that RFC 2047
    // allows. A 20-unit subject gives two words, of 12 and 8 units.
    for (qsizetype at = 0; at < line.size();) {
        qsizetype length = std::min<qsizetype>(12, line.size() - at);
        // A piece must not end between the two halves of a surrogate pair, since each half alone
        // has no valid UTF-8 form; the piece then takes 13 units.
        if (line.at(at + length - 1).isHighSurrogate() && at + length < line.size())
            ++length;
        // Decoders drop the blank between two adjacent encoded words, so it does not show up in
        // the subject.
        if (!words.isEmpty())
            words += ' ';
        words += "=?UTF-8?B?" + line.mid(at, length).toUtf8().toBase64() + "?=";
        at += length;
    }
    return words;
}

// Opens the file only to see whether it can be read, so that a missing or locked attachment is
// named before a connection is made. The content is read later, during the transfer.
void checkAttachment(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw MailError(failureText(QStringLiteral("o anexo %1 não pode ser lido: %2")
                                        .arg(path, ui::fileFailureReason(file)),
                                    file.errorString()));
    }
}

// What the conversation with the server left behind, for the failure text:
// the last command (never its credentials) and the server's last reply.
struct Conversation
{
    QByteArray lastCommand;
    QByteArray lastReply;
    // Set at the first QUIT; from then on neither field changes, so the farewell does not replace
    // the command and reply that explain the failure.
    bool quitting = false;
};

// Called by libcurl for each piece of the protocol log. Commands go out as CURLINFO_HEADER_OUT and
// replies come in as CURLINFO_HEADER_IN; message data has other types and is ignored. The result
// has to be 0.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    auto& conversation = *static_cast<Conversation*>(context);
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        // Lines after AUTH carry the account, so only known commands are kept;
        // QUIT is not one, the failure it follows is what counts.
        conversation.quitting = conversation.quitting || line.startsWith("QUIT");
        if (conversation.quitting)
            return 0;
        static const char* const kept[] = {"MAIL FROM:", "RCPT TO:", "DATA", "EHLO", "HELO", "STARTTLS"};
        for (const char* command : kept) {
            if (line.startsWith(command)) {
                conversation.lastCommand = line;
                // A reply belongs to the command before it. Without clearing, a connection lost
                // after DATA would be explained with the answer to the last RCPT TO.
                conversation.lastReply.clear();
                return 0;
            }
        }
        // Only the word is kept, because the AUTH line itself may already carry the encoded
        // account.
        if (line.startsWith("AUTH"))
            conversation.lastCommand = "AUTH";
        conversation.lastReply.clear();
    } else if (type == CURLINFO_HEADER_IN && !conversation.quitting) {
        conversation.lastReply = line;
    }
    return 0;
}

// Context of onProgress: the client whose onWork is called, and the way back for an exception that
// onWork throws.
struct Transfer
{
    const MailClient* client;
    std::exception_ptr failure;
};

// An exception must not travel through libcurl's C code. It is stored here, the result 1 makes
// libcurl abort the transfer, and send() rethrows it once curl_easy_perform has returned.
int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto& transfer = *static_cast<Transfer*>(context);
    try {
        if (transfer.client->onWork)
            transfer.client->onWork(qint64(uploaded));
        return 0;
    } catch (...) {
        transfer.failure = std::current_exception();
        return 1;
    }
}

// The server's and libcurl's words, without anything that could carry the
// password: the password itself and the encodings that AUTH sends it in.
QString redacted(QString detail, const MailAccount& account)
{
    // An empty search text matches between all characters and would fill the detail with
    // asterisks.
    if (account.password.isEmpty())
        return detail;
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    // AUTH LOGIN sends the password in Base64 on its own; AUTH PLAIN sends identity, user and
    // password joined by zero bytes as one Base64 text, with the identity either empty or equal to
    // the user. Each form has to be searched for separately.
    const QByteArray secrets[] = {
        password,
        password.toBase64(),
        QByteArray('\0' + user + '\0' + password).toBase64(),
        QByteArray(user + '\0' + user + '\0' + password).toBase64(),
    };
    for (const QByteArray& secret : secrets)
        detail.replace(QString::fromUtf8(secret), QStringLiteral("****"));
    return detail;
}

// Goes from the most to the least specific evidence: result codes with one clear meaning, then a
// 530 reply, then the command that was last sent, then a general text. The 530 test precedes the
// command tests because a server that wants a login may say so only at MAIL FROM or RCPT TO, and
// the address would then be blamed wrongly.
QString reasonFor(CURLcode code, const Conversation& conversation, const MailAccount& account)
{
    const QString server = QStringLiteral("%1:%2").arg(account.host).arg(account.port);
    const QString serverSetting =
        QStringLiteral("; o servidor é a configuração [Email] Host e Port do arquivo %1").arg(app_settings::FileName);
    const QString accountSetting = QStringLiteral("; a conta e a senha são as configurações [Email] User e Password "
                                                  "do arquivo %1")
                                       .arg(app_settings::FileName);
    const QByteArray& command = conversation.lastCommand;
    // Takes the address between the angle brackets. In "MAIL FROM:<a@b> SIZE=900" the brackets are
    // at 10 and 14, so 3 characters from 11 give "a@b" and the size is left out.
    const auto argument = [&command] {
        const qsizetype open = command.indexOf('<');
        return QString::fromUtf8(command.mid(open + 1, command.lastIndexOf('>') - open - 1));
    };
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o servidor %1 não foi encontrado (nome desconhecido ou sem acesso à rede)").arg(account.host) +
               serverSetting;
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor %1 recusou a conexão").arg(server) + serverSetting;
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor %1 não respondeu a tempo").arg(server) + serverSetting;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("o certificado do servidor %1 não é de uma autoridade confiável; um arquivo com as "
                              "autoridades aceitas pode ser indicado na configuração [Email] CaFile do arquivo %2")
            .arg(server, app_settings::FileName);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("a conexão segura (TLS) com o servidor %1 falhou; o modo é a configuração [Email] "
                              "Security do arquivo %2")
            .arg(server, app_settings::FileName);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("o servidor %1 recusou o usuário ou a senha da conta %2").arg(server, account.user) +
               accountSetting;
    default:
        break;
    }
    if (conversation.lastReply.startsWith("530"))
        return QStringLiteral("o servidor %1 exige login com uma conta").arg(server) + accountSetting;
    if (command.startsWith("RCPT TO:"))
        return QStringLiteral("o servidor recusou o destinatário %1").arg(argument());
    if (command.startsWith("MAIL FROM:"))
        return QStringLiteral("o servidor recusou o remetente %1").arg(argument());
    if (command.startsWith("DATA"))
        return QStringLiteral("o servidor recusou a mensagem");
    if (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING)
        return QStringLiteral("o servidor %1 encerrou a conexão").arg(server) + serverSetting;
    return QStringLiteral("falha de comunicação com o servidor %1").arg(server) + serverSetting;
}

// curl_easy_setopt is variadic and reads the value as the type the option expects, without
// conversion. Numbers therefore have to arrive as long, which is why callers write 1L or
// long(...).
void setOption(CURL* easy, CURLoption option, auto value)
{
    if (curl_easy_setopt(easy, option, value) != CURLE_OK)
        throw MailError(failureText(QStringLiteral("a biblioteca de e-mail não aceitou a configuração"),
                                    QString::fromUtf8(curl_easy_strerror(CURLE_BAD_FUNCTION_ARGUMENT))));
}

List headerLines(const QByteArray& from, const QByteArrayList& to, const QString& subject)
{
    List headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + from);
    append(headers, "To: " + to.join(", "));
    append(headers, "Subject: " + headerValue(subject));
    return headers;
}

// The text, then each attachment under its file's name, read while sending.
Mime mimeParts(CURL* handle, const MailMessage& message)
{
    Mime mime(curl_mime_init(handle));
    if (!mime)
        throw std::bad_alloc();
    const QByteArray body = message.body.toUtf8();
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // libcurl copies the bytes here, so body may end with this function.
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(path).constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    return mime;
}

} // namespace

// Input is checked before libcurl is set up, so a bad address or attachment costs no connection.
// Besides MailError, an exception thrown by onWork reaches the caller with its own type, and a
// failed allocation as std::bad_alloc.
void MailClient::send(const MailAccount& account, const MailMessage& message) const
{
    const QByteArray host = checkedHost(account.host);
    const QByteArray from = checkedAddress(message.from);
    if (message.to.isEmpty())
        throw MailError(failureText(QStringLiteral("nenhum destinatário foi informado")));
    // The recipients for the SMTP envelope, in angle brackets, are kept apart from the To header,
    // which is only text within the message.
    List recipients;
    QByteArrayList toHeader;
    for (const QString& to : message.to) {
        const QByteArray address = checkedAddress(to);
        append(recipients, '<' + address + '>');
        toHeader << address;
    }
    for (const QString& path : message.attachments)
        checkAttachment(path);

    initialiseCurlOnce();
    const Easy easy(curl_easy_init());
    if (!easy)
        throw std::bad_alloc();
    CURL* const handle = easy.get();
    const List headers = headerLines(from, toHeader, message.subject);
    const Mime mime = mimeParts(handle, message);

    // smtps encrypts from the first byte; smtp starts in plain text and may change to TLS through
    // STARTTLS.
    const QByteArray url = (account.security == MailSecurity::Tls ? "smtps://" : "smtp://") + host + ':' +
                           QByteArray::number(account.port);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    // Starts zeroed, so an empty first character after the transfer means that libcurl wrote no
    // message of its own.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Conversation conversation;
    Transfer transfer{this, nullptr};

    setOption(handle, CURLOPT_URL, url.constData());
    setOption(handle, CURLOPT_NOSIGNAL, 1L);
    setOption(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on
    // unencrypted.
    setOption(handle, CURLOPT_USE_SSL, long(account.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    const QByteArray caFile = QFile::encodeName(account.caFile);
    if (!caFile.isEmpty())
        setOption(handle, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        setOption(handle, CURLOPT_USERNAME, user.constData());
        setOption(handle, CURLOPT_PASSWORD, password.constData());
    }
    // libcurl copies string options, so this temporary is enough. The lists and the MIME structure
    // below are not copied and must live until curl_easy_perform returns.
    setOption(handle, CURLOPT_MAIL_FROM, QByteArray('<' + from + '>').constData());
    setOption(handle, CURLOPT_MAIL_RCPT, recipients.get());
    setOption(handle, CURLOPT_HTTPHEADER, headers.get());
    setOption(handle, CURLOPT_MIMEPOST, mime.get());
    setOption(handle, CURLOPT_CONNECTTIMEOUT, long(account.timeoutSeconds));
    // A transfer may take long, but not stand still for longer than that.
    setOption(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit of 1 byte per second: with the default 15, a transfer that moves
    // nothing for 15 seconds ends as a timeout, while a slow one goes on.
    setOption(handle, CURLOPT_LOW_SPEED_TIME, long(account.timeoutSeconds));
    // Progress is off by default, and onProgress would not be called.
    setOption(handle, CURLOPT_NOPROGRESS, 0L);
    setOption(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
    setOption(handle, CURLOPT_XFERINFODATA, &transfer);
    // The debug callback is called only in verbose mode; without it the Conversation stays empty
    // and reasonFor() loses its evidence.
    setOption(handle, CURLOPT_VERBOSE, 1L);
    setOption(handle, CURLOPT_DEBUGFUNCTION, &onDebug);
    setOption(handle, CURLOPT_DEBUGDATA, &conversation);

    const CURLcode code = curl_easy_perform(handle);
    if (onWorkEnd)
        onWorkEnd();
    // Comes before the look at the code, which in this case only says that a callback aborted and
    // would be reported as a communication failure.
    if (transfer.failure)
        std::rethrow_exception(transfer.failure);
    if (code == CURLE_OK)
        return;
    QString detail = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    if (!conversation.lastReply.isEmpty())
        detail += QStringLiteral(" (%1)").arg(QString::fromUtf8(conversation.lastReply));
    throw MailError(failureText(reasonFor(code, conversation, account), redacted(detail, account)));
}
