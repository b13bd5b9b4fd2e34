#include "connection/ServerLookup.h"

#include "connection/AppSettings.h"
#include "connection/BuscaTroca.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

const QString Resource = QStringLiteral("ConexaoServidor");
const QString UserName = QStringLiteral("Dramel");

QNetworkRequest lookupRequest(const QString& cnpj)
{
    QString base = app_settings::serverLookupBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QLatin1Char('/') + Resource);
    // Encoded by hand: QUrlQuery would leave '+' and other sub-delimiters as
    // they are, and a server reading the query as a form would change them.
    url.setQuery(QStringLiteral("cnpj=") + QString::fromLatin1(QUrl::toPercentEncoding(cnpj)),
                 QUrl::StrictMode);

    QNetworkRequest request(url);
    const QByteArray credentials = (UserName + QLatin1Char(':') + app_settings::serverLookupPassword()).toUtf8();
    request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    request.setRawHeader("Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,");
    request.setRawHeader("Accept-Charset", "utf-8, *;q=0.8");
    return request;
}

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

ServerLookupResult readAnswer(const QByteArray& utf8Body)
{
    ServerLookupResult result;
    result.kind = ServerLookupResult::Kind::NotJson;
    if (utf8Body.isEmpty())
        return result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8Body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonValue caminho = document.object().value(QLatin1String("caminho"));
    if (!caminho.isString())
        return result;
    result.kind = ServerLookupResult::Kind::Path;
    result.path = BuscaTroca(trimBlanks(caminho.toString()), QStringLiteral("-"), QStringLiteral("\\"));
    return result;
}

} // namespace

ServerLookupResult BuscaCaminhoConexao(const QString& cnpj)
{
    const int timeoutSeconds = app_settings::requestTimeoutSeconds();
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(manager.get(lookupRequest(cnpj)));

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
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutSeconds * 1000);
    // The user waits like on any other blocking call; the network and, in
    // tests, a loopback server in this thread keep being served.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    ServerLookupResult result;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (timedOut || !answered || isTransportError(reply->error())) {
        result.kind = ServerLookupResult::Kind::TransportFailure;
        result.failure = timedOut
            ? QStringLiteral("Tempo esgotado: %1 não respondeu em %2 s.")
                  .arg(reply->url().host())
                  .arg(timeoutSeconds)
            : reply->errorString();
        return result;
    }
    return readAnswer(bodyAsUtf8(*reply, reply->readAll()));
}
