#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

/// A plain HTTP proxy on 127.0.0.1: records the request line of every request as it arrives (the absolute URL a
/// client sends to a proxy) and passes the request on to one upstream server on 127.0.0.1, whatever host the URL
/// names, so hosts that never resolve still answer. One request per connection, as the program's clients send
/// "Connection: close".
class RecordingProxy final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordingProxy)

public:
    explicit RecordingProxy(quint16 upstreamPort, QObject *parent = nullptr);

    bool Start();
    quint16 Port() const { return m_server.serverPort(); }
    /// Answer 407 to requests without this "Proxy-Authorization" value (empty: no authentication).
    void RequireAuthorization(const QByteArray &value) { m_authorization = value; }
    /// Request lines in arrival order, such as "GET http://host/path HTTP/1.1".
    const QList<QByteArray> &RequestLines() const { return m_requestLines; }
    /// Requests refused for want of the right credentials.
    int Challenges() const { return m_challenges; }

private:
    void Forward(QTcpSocket *client, const QByteArray &head, const QByteArray &rest);

    QTcpServer m_server;
    quint16 m_upstreamPort;
    QByteArray m_authorization;
    QList<QByteArray> m_requestLines;
    int m_challenges = 0;
};
