#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// What a web service answered, whatever the HTTP status: the body as UTF-8,
// or why no answer came (refused, unreachable, reset, timed out, redirected
// to another address).
struct HttpAnswer
{
    bool answered = false;
    QByteArray utf8Body;
    QString failure;        // in Portuguese, naming the host (a phrase to follow a colon)
    QString failureDetail;  // Qt's own words for it; empty for our own time-out
};

// The largest body read: the suite's services answer a few hundred bytes, so
// anything past this is not theirs and is cut off instead of held in memory.
inline constexpr qint64 MaxReplyBytes = 1024 * 1024;

// A GET with basic authentication and the Accept headers the suite's services
// expect. Blocks, without taking user input, until the answer arrives or the
// time-out of the settings passes. A body past MaxReplyBytes is no answer, nor
// is a redirect out of the url's scheme, host and port, so the credentials
// never leave them.
HttpAnswer blockingGet(const QUrl& url, const QString& user, const QString& password);

// An http or https address with a host: the only kind blockingGet is given.
bool isWebAddress(const QUrl& url);

// `?name=value` with the value percent-encoded, so that '+', '&' and the like
// reach a server reading the query as a form unchanged.
void setQueryParameter(QUrl& url, const QString& name, const QString& value);

// The text member of a JSON object; empty when the body is not JSON, not an
// object, or has no such text member.
std::optional<QString> jsonTextMember(const QByteArray& utf8Body, const QString& member);
