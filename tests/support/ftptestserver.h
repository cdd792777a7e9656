#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <list>

/// A real FTP server for the tests: pyftpdlib in a child process on 127.0.0.1, on a port of the system's choosing,
/// serving a folder to one user with write access and logging every command. Stopped by its process id when the
/// object goes. Needs /usr/bin/python3 with pyftpdlib (and PyOpenSSL for TLS): a test fails when they are missing.
class FtpTestServer final {
public:
    FtpTestServer() = default;
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    /// Plain FTP (`python3 -m pyftpdlib`). The folder is created. False, with Error(), when it does not start.
    bool Start(const QString &folder, const QString &user, const QString &password);
    /// Explicit FTPS offered with the certificate and key (PEM files).
    bool StartTls(const QString &folder, const QString &user, const QString &password, const QString &certFile,
                  const QString &keyFile);
    void Stop();

    quint16 Port() const { return m_port; }
    const QString &Error() const { return m_error; }
    /// What the server logged so far: the commands it received and its answers (passwords masked).
    QString Log();
    /// The command lines the server received, in order ("TYPE A", "STOR name"; "PASS ******").
    QStringList Commands();

    /// A self-signed certificate for 127.0.0.1 and its key, made with openssl; it is its own authority.
    static bool MakeCertificate(const QString &folder, QString *certFile, QString *keyFile, QString *error);

private:
    bool Launch(const QStringList &arguments, const QString &folder);

    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    QString m_error;
};

/// An FTP server that greets and then never answers: a stalled server.
class SilentFtpServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SilentFtpServer)

public:
    explicit SilentFtpServer(QObject *parent = nullptr);
    bool Start();
    quint16 Port() const { return m_server.serverPort(); }
    int Connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};
