#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

/// A bare HTTP server on 127.0.0.1 that answers every request with 200 and a body of a given size, written only
/// as fast as the client takes it, so a client that gives up early leaves most of the body unsent. The body is
/// announced with Content-Length, sent chunked, or ended by closing the connection.
class StreamingHttpServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StreamingHttpServer)

public:
    enum class Framing { ContentLength, Chunked, ConnectionClose };
    Q_ENUM(Framing)

    StreamingHttpServer(Framing framing, qint64 bodySize, QObject *parent = nullptr);

    bool Start();
    quint16 Port() const { return m_server.serverPort(); }
    /// "http://127.0.0.1:PORT/".
    QString BaseUrl() const;
    int ConnectionCount() const { return m_connections; }
    /// Body bytes handed to the sockets so far.
    qint64 BodyBytesSent() const { return m_bodyBytesSent; }
    /// Connections the client closed before the whole body was sent.
    int ClientHangUps() const { return m_hangUps; }

private:
    void Answer(QTcpSocket *socket);

    QTcpServer m_server;
    Framing m_framing;
    qint64 m_bodySize;
    QByteArray m_chunk;
    int m_connections = 0;
    qint64 m_bodyBytesSent = 0;
    int m_hangUps = 0;
};
