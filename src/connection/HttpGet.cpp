#include "connection/HttpGet.h"

#include "connection/AppSettings.h"
#include "connection/NetworkFailureText.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

namespace {

// Errors below 200 are the connection's (and the proxy's); the others come
// with an answer whose body still counts.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

// The body as UTF-8, for the JSON reader; a charset named by the answer wins.
QByteArray bodyAsUtf8(QNetworkReply& reply, const QByteArray& body)
{
    const QString contentType = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    const qsizetype at = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return body;
    QString charset = contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed();
    charset.remove(QLatin1Char('"'));
    QStringDecoder decoder(charset.toLatin1().constData());
    if (!decoder.isValid() || charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
        return body;
    return QString(decoder(body)).toUtf8();
}

} // namespace

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void setQueryParameter(QUrl& url, const QString& name, const QString& value)
{
    url.setQuery(name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value)), QUrl::StrictMode);
}

HttpAnswer blockingGet(const QUrl& url, const QString& user, const QString& password)
{
    QNetworkRequest request(url);
    const QByteArray credentials = (user + QLatin1Char(':') + password).toUtf8();
    request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    request.setRawHeader("Accept-Charset", "utf-8, *;q=0.8");
    // Qt keeps a header set by hand on every redirect it follows, credentials
    // included: only those within the scheme, host and port are followed (so
    // https never turns into http), any other fails as an insecure redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    const int timeoutSeconds = app_settings::requestTimeoutSeconds();
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (reply->isFinished())
            return;
        timedOut = true;
        reply->abort();
    });
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received <= MaxReplyBytes && total <= MaxReplyBytes)
            return;
        tooLarge = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutSeconds * 1000);
    // The user waits like on any other blocking call; the network and, in
    // tests, a loopback server in this thread keep being served.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    HttpAnswer answer;
    if (tooLarge || reply->bytesAvailable() > MaxReplyBytes) {
        answer.failure = replyTooLargeReason(reply->url().host(), MaxReplyBytes);
        return answer;
    }
    const bool gotStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (timedOut || !gotStatus || isTransportError(reply->error())) {
        const QString host = reply->url().host();
        if (timedOut) {
            answer.failure = networkTimeoutReason(host, timeoutSeconds);
        } else if (reply->error() == QNetworkReply::InsecureRedirectError) {
            // The refused answer is still the reply's; its Location may be relative.
            const QUrl target = reply->url().resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
            answer.failure = redirectElsewhereReason(target);
        } else {
            answer.failure = networkFailureReason(reply->error(), host);
            answer.failureDetail = reply->errorString();
        }
        return answer;
    }
    answer.answered = true;
    answer.utf8Body = bodyAsUtf8(*reply, reply->readAll());
    return answer;
}

std::optional<QString> jsonTextMember(const QByteArray& utf8Body, const QString& member)
{
    if (utf8Body.isEmpty())
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8Body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue value = document.object().value(member);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
