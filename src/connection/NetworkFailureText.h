#pragma once

#include <QNetworkReply>
#include <QString>
#include <QUrl>

struct HttpAnswer;

// Why a web request got no answer, in Portuguese, naming the host; a phrase
// to follow a colon. Refused, unknown host, closed or reset, TLS and network
// failures each have their own words; anything else is a communication failure.
QString networkFailureReason(QNetworkReply::NetworkError error, const QString& host);
// Our own deadline passed before the answer came.
QString networkTimeoutReason(const QString& host, int seconds);

// The answer's body passed the limit of maxBytes.
QString replyTooLargeReason(const QString& host, qint64 maxBytes);
// The service redirected the request out of its scheme, host and port; the
// target is named without credentials or query.
QString redirectElsewhereReason(const QUrl& target);

// What the user reads when a service could not be reached: which service, at
// which address (credentials and query left out), why, and the setting of
// assistente.ini that holds the address; Qt's own words come last.
QString serviceUnreachableText(const QString& service, const QUrl& url, const QString& setting,
                               const HttpAnswer& answer);
// The same when the configured address is no web address at all: it is shown
// as configured, between quotes so that blanks and an empty one show.
QString invalidAddressText(const QString& service, const QString& address, const QString& setting);
