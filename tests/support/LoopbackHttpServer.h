#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 (any free port) for testing web
// clients. It lives in the test's thread: the client's own blocking wait
// serves it. Every request gets the canned answer and the connection closes.
class LoopbackHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;      // as sent, without the query
        QByteArray rawQuery;  // as sent, percent-encoding kept
        QList<QPair<QByteArray, QByteArray>> headers;

        // The first header of that name (ignoring case); empty when missing.
        QByteArray header(const QByteArray& name) const;
        // The query's parameters decoded as a web server reads them
        // ('+' is a blank, %XX a byte of UTF-8).
        QList<QPair<QString, QString>> queryItems() const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    // http://127.0.0.1:<port>
    QString url() const;
    quint16 port() const;

    void respond(int status, const QByteArray& contentType, const QByteArray& body);
    // Requests for `path` get `status` with `location` as the Location
    // header; the other paths keep the answer of respond().
    void redirect(const QByteArray& path, int status, const QByteArray& location);
    // Requests are read and recorded but never answered.
    void neverAnswer();
    // Requests are read and recorded, then the connection is reset.
    void hangUp();
    // Requests are read and recorded, then the connection is closed in order,
    // without a word.
    void closeWithoutAnswer();

    int requestCount() const { return m_requestCount; }
    // The last complete request received.
    const Request& lastRequest() const { return m_last; }

private:
    void accept();
    void readFrom(QTcpSocket* socket);

    QTcpServer* m_server;
    int m_status = 200;
    QByteArray m_contentType = "application/json";
    QByteArray m_body = "{}";
    enum class Mode { Answer, Silent, HangUp, Close };
    Mode m_mode = Mode::Answer;
    QHash<QByteArray, QPair<int, QByteArray>> m_redirects;
    int m_requestCount = 0;
    Request m_last;
};
