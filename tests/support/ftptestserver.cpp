/*
 * Runs an FTP server as a child process and learns about it through its log. Launch starts the
 * process, reads the log until it names the port, then probes that port until a connection
 * succeeds; the plain and TLS starts differ just in their arguments. Output gathers in m_output
 * across these steps, and Log and Commands later read the same buffer. The silent server runs
 * inside the test process instead and needs its event loop to greet anyone.
 */
#include "tests/support/ftptestserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kPython = u"/usr/bin/python3"_s;
// Applies once to starting the process and once more, as a single deadline, to finding the port
// and getting a connection.
constexpr int kStartMilliseconds = 15000;

QString TlsScript() {
    return QString::fromUtf8(SENTREL_TEST_SUPPORT_DIR) + u"/tlsftpserver.py"_s;
}

} // namespace

FtpTestServer::~FtpTestServer() {
    Stop();
}

bool FtpTestServer::Start(const QString &folder, const QString &user, const QString &password) {
    // Port 0 lets the system pick a free port, -w grants write access, and -D turns on the debug
    // log that Commands depends on.
    return Launch({u"-m"_s, u"pyftpdlib"_s, u"-i"_s, u"127.0.0.1"_s, u"-p"_s, u"0"_s, u"-w"_s, u"-D"_s, u"-d"_s, folder,
                   u"-u"_s, user, u"-P"_s, password},
                  folder);
}

bool FtpTestServer::StartTls(const QString &folder, const QString &user, const QString &password,
                             const QString &certFile, const QString &keyFile) {
    return Launch({TlsScript(), folder, user, password, certFile, keyFile}, folder);
}

bool FtpTestServer::Launch(const QStringList &arguments, const QString &folder) {
    // Ends an earlier run and sets m_port to 0, which the loop below takes to mean that no port is
    // known yet.
    Stop();
    m_output.clear();
    m_error.clear();
    if (!QDir().mkpath(folder)) {
        m_error = u"cannot create "_s + folder;
        return false;
    }
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(kPython, arguments);
    if (!m_process.waitForStarted(kStartMilliseconds)) {
        m_error = kPython + u": "_s + m_process.errorString();
        return false;
    }
    // The server names the port it got in its first log lines.
    static const QRegularExpression starting(uR"(starting FTP(?:\+SSL)? server on 127\.0\.0\.1:(\d+))"_s);
    const QDeadlineTimer deadline(kStartMilliseconds);
    while (m_port == 0 && !deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            break;
        m_process.waitForReadyRead(100);
        // The whole output is matched again each time, since the line with the port may arrive
        // split over several reads.
        m_output += m_process.readAll();
        const QRegularExpressionMatch match = starting.match(QString::fromUtf8(m_output));
        if (match.hasMatch())
            m_port = quint16(match.captured(1).toUInt());
    }
    if (m_port == 0) {
        // Picks up what a child that has already exited printed last, often the reason for its
        // failure.
        m_output += m_process.readAll();
        m_error = u"the FTP server did not start: "_s + QString::fromUtf8(m_output);
        Stop();
        return false;
    }
    // It logs before it serves; wait until the port answers.
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(u"127.0.0.1"_s, m_port);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromHost();
            return true;
        }
        QTest::qWait(50);
    }
    m_error = u"the FTP server does not accept connections"_s;
    Stop();
    return false;
}

// Asks the process to end and kills it if it is still there after five seconds. Output and error
// text are kept, so Log and Error still work afterwards; Launch clears them.
void FtpTestServer::Stop() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_port = 0;
}

QString FtpTestServer::Log() {
    // Appends what arrived since the last read, so repeated calls return the full log of this run.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

QStringList FtpTestServer::Commands() {
    // pyftpdlib logs each received command as "ADDRESS-[USER] <- COMMAND ARGUMENTS" at the debug level.
    static const QRegularExpression received(uR"(\] <- ([^\r\n]*))"_s);
    QStringList commands;
    // A logged "[user] <- TYPE A" yields "TYPE A"; the arrow's direction leaves out the server's
    // answers.
    QRegularExpressionMatchIterator it = received.globalMatch(Log());
    while (it.hasNext())
        commands.append(it.next().captured(1));
    return commands;
}

bool FtpTestServer::MakeCertificate(const QString &folder, QString *certFile, QString *keyFile, QString *error) {
    *certFile = QDir(folder).filePath(u"server-cert.pem"_s);
    *keyFile = QDir(folder).filePath(u"server-key.pem"_s);
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // The key has no passphrase, so the server can load it unattended. The address is also given
    // as a subject alternative name, where TLS clients look when they connect by IP.
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s,
                                 u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s,
                                 u"-keyout"_s, *keyFile, u"-out"_s, *certFile});
    // A missing openssl ends up here too, because waiting fails for a process that never started.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        *error = u"openssl: "_s + openssl.errorString() + u' ' + QString::fromUtf8(openssl.readAll());
        return false;
    }
    return true;
}

SilentFtpServer::SilentFtpServer(QObject *parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connections;
            socket->setParent(this);
            socket->write("220 Hello\r\n");
        }
    });
}

bool SilentFtpServer::Start() {
    // With no port given the system chooses one, so Port is meaningful after this succeeds.
    return m_server.listen(QHostAddress::LocalHost);
}
