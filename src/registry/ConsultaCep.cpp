/*
 * Looks up a postal code with one blocking GET and turns the answer into at most one address.
 * consultarCep checks the code, builds the request and passes the body on to lerRespostaCep, which
 * uses no network. Failures come back as text in falha.
 */
#include "registry/ConsultaCep.h"

#include "connection/AppSettings.h"
#include "connection/HttpGet.h"
#include "connection/NetworkFailureText.h"
#include "ui/BusyCursor.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

const QString Servico = QStringLiteral("o serviço de consulta de CEP");
const QString Configuracao = QStringLiteral("[Cep] Url");

// Keeps ASCII digits only, so "12345-678" becomes "12345678".
QString somenteDigitos(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// The service has answered in Latin-1 without saying so; JSON wants UTF-8.
QByteArray comoUtf8(const QByteArray& body)
{
    // A body that decodes as UTF-8 without error is kept as it is; only an invalid one is reread
    // as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    if (!utf8.hasError())
        return body;
    return QString::fromLatin1(body).toUtf8();
}

// "1" or 1: a street address; "2" or 2: a code for a whole town (city and
// state only); "0" or 0: an unknown code. Anything else is not this service.
int resultado(const QJsonValue& value)
{
    // A number that is not whole, such as 1.5, also gives -1.
    if (value.isDouble())
        return value.toInt(-1);
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : -1;
    }
    return -1;
}

} // namespace

ResultadoCep consultarCep(const QString& cep)
{
    ResultadoCep result;
    const QString digits = somenteDigitos(cep);
    if (digits.size() != 8) {
        result.falha = QStringLiteral("O CEP \"%1\" não tem 8 dígitos.").arg(cep);
        return result;
    }

    const ui::BusyCursor busy;
    QUrl url(app_settings::cepServiceUrl());
    // Starting from the URL's own query keeps any parameters the setting already carries.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("cep"), digits);
    query.addQueryItem(QStringLiteral("formato"), QStringLiteral("json"));
    url.setQuery(query);

    const HttpAnswer answer = blockingGet(url, QString(), QString());
    if (!answer.answered) {
        result.falha = serviceUnreachableText(Servico, url, Configuracao, answer);
        return result;
    }
    return lerRespostaCep(answer.utf8Body, url);
}

ResultadoCep lerRespostaCep(const QByteArray& body, const QUrl& url)
{
    ResultadoCep result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(comoUtf8(body), &error);
    const QJsonObject object = document.object();
    // A parse error, a body that is not an object and a missing field all end as -1, and so in the
    // failure below.
    const int found = error.error == QJsonParseError::NoError && document.isObject()
                          ? resultado(object.value(QStringLiteral("resultado")))
                          : -1;
    if (found < 0 || found > 2) {
        // User info and query are cut so that the message shows neither credentials nor the code
        // asked.
        const QString address = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
        result.falha = QStringLiteral("A resposta de %1 em %2 não veio no formato esperado (JSON com o campo "
                                      "\"resultado\"). O endereço é a configuração %3 do arquivo %4.")
                           .arg(Servico, address, Configuracao, app_settings::FileName);
        return result;
    }
    // An unknown code is an answer, not a failure: both enderecos and falha stay empty.
    if (found == 0)
        return result;
    // A missing member reads as empty text, as the street fields may for a whole-town code.
    auto text = [&](const char* member) { return object.value(QLatin1String(member)).toString(); };
    result.enderecos.push_back(
        {text("tipo_logradouro"), text("logradouro"), text("bairro"), text("cidade"), text("uf")});
    return result;
}
