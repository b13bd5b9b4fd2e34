/*
 * Fetches the signature text for a CNPJ from a web service and tells whether the workstation has a
 * network. RequestAcSign takes address and credentials from the settings, waits for the answer and
 * passes its body to retornoAcSign. A bad address or a missing answer is thrown, but an answer
 * that cannot be understood comes back as ordinary text. fVerificaInternet asks the probe in
 * g_probe when one is set, otherwise the system's network interfaces.
 */
#include "app/DmRestAtivacao.h"

#include "business/SharedMessages.h"
#include "connection/AppSettings.h"
#include "connection/HttpGet.h"
#include "connection/NetworkFailureText.h"
#include "ui/BusyCursor.h"
#include "ui/ErrorHandler.h"

#include <QNetworkInterface>

TdmRestAtivacao* dmRestAtivacao = nullptr;

namespace {

std::function<bool()> g_probe;

// An interface that is up, running and not the loopback, with an address.
bool systemReportsConnection()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& nic : interfaces) {
        const auto flags = nic.flags();
        // Nothing is sent over the network: a local network with no way out to the internet also
        // counts as a connection.
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning) &&
            !(flags & QNetworkInterface::IsLoopBack) && !nic.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace

QString TdmRestAtivacao::RequestAcSign(const QString& vCnpj) const
{
    const ui::BusyCursor busy;
    const QString service = QStringLiteral("o serviço de assinatura AC");
    const QString setting = QStringLiteral("[AssinaturaAC] BaseUrl");
    const QString address = app_settings::signatureServiceUrl();
    QUrl url(address);
    // A malformed address would be requested as what Qt salvaged of it, and
    // named so in the failure.
    if (!isWebAddress(url))
        throw SignatureTransportError(invalidAddressText(service, address, setting).toStdString());
    setQueryParameter(url, QStringLiteral("cnpj"), vCnpj);
    const HttpAnswer answer =
        blockingGet(url, app_settings::signatureServiceUser(), app_settings::signatureServicePassword());
    if (!answer.answered)
        throw SignatureTransportError(serviceUnreachableText(service, url, setting, answer).toStdString());
    return retornoAcSign(answer.utf8Body);
}

QString retornoAcSign(const QByteArray& utf8Body)
{
    // Callers get this fallback as a normal return value, so they must compare the text to tell it
    // from a signature.
    return jsonTextMember(utf8Body, QStringLiteral("retorno")).value_or(QStringLiteral("Erro no JSON"));
}

bool fVerificaInternet()
{
    try {
        // The probe runs inside the try as well, so a standard exception it throws also ends in
        // the error box and false.
        return g_probe ? g_probe() : systemReportsConnection();
    } catch (const std::exception& error) {
        sharedMessages().error(QStringLiteral("Erro na função [fVerificaInternet]:  ") + ui::errorMessage(error));
        return false;
    }
}

void setInternetProbe(std::function<bool()> probe)
{
    g_probe = std::move(probe);
}
