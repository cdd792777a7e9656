#include "stats/statsdocument.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/statsreplies.h"
#include "tools/cli/clicommands.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

const QString kPid = u"43812345"_s;
const QString kNick = u"Zoé_[x]"_s;

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

CliRun Run(const QStringList &arguments) {
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = RunCli(QStringList{u"sentrel-cli"_s} + arguments, out, err);
    return run;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fetch_data();
    void fetch();
    void notFound();
    void search();
    void flatten_data();
    void flatten();
    void usage_data();
    void usage();

private:
    QTemporaryDir m_dir;
    CannedHttpServer m_server;
};

void TestCli::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    if (!m_server.Start())
        QFAIL("cannot start the canned stats service on 127.0.0.1");
}

void TestCli::init() {
    m_server.Reset();
    StatsReplies::ServePlayer(m_server, kPid, kNick);
    m_server.SetReply(u"/ASP/searchforplayers.aspx"_s, StatsReplies::Search({kPid + u'=' + kNick, u"7=zoé"_s}));
    QSettings(u"Tamsel"_s, u"sentrel"_s).clear();
}

void TestCli::fetch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<bool>("fromSettings");

    QTest::newRow("by PID") << QStringList{u"fetch"_s, u"--pid"_s, kPid}
                            << QStringList{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s} << false;
    QTest::newRow("by nickname, some kinds")
        << QStringList{u"fetch"_s, u"--nick=zoé_[X]"_s, u"--only"_s, u"rank,Infos"_s}
        << QStringList{u"infos"_s, u"rank"_s} << false;
    QTest::newRow("server from settings")
        << QStringList{u"fetch"_s, u"--pid"_s, kPid, u"--only"_s, u"unlocks"_s} << QStringList{u"unlocks"_s} << true;
}

void TestCli::fetch() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, sections);
    QFETCH(bool, fromSettings);

    if (fromSettings)
        QSettings(u"Tamsel"_s, u"sentrel"_s).setValue(u"Server/host"_s, m_server.BaseUrl());
    else
        arguments << u"--server"_s << m_server.BaseUrl();
    const CliRun run = Run(arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);

    StatsDocument document;
    QVERIFY(document.Load(run.out));
    QCOMPARE(document.Text(), run.out);
    QStringList names;
    for (QDomElement e = document.Root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    QCOMPARE(names, sections);
    QVERIFY(!m_server.Requests().isEmpty());
    QCOMPARE(m_server.Requests().constLast().Header("User-Agent"), QByteArray("GameSpyHTTP/1.0"));
}

void TestCli::notFound() {
    m_server.Reset();
    m_server.SetHandler([](const RecordedRequest &) { return CannedReply{StatsReplies::Error107()}; });
    for (const QStringList &arguments :
         {QStringList{u"fetch"_s, u"--pid"_s, u"1"_s}, QStringList{u"fetch"_s, u"--nick"_s, u"nobody"_s},
          QStringList{u"search"_s, u"nob"_s}}) {
        const CliRun run = Run(arguments + QStringList{u"--server"_s, m_server.BaseUrl()});
        QCOMPARE(run.code, 2);
        QCOMPARE(run.err, u"Can't get datas for this user\n"_s);
        QCOMPARE(run.out, QString());
    }
}

void TestCli::search() {
    const CliRun run = Run({u"search"_s, u"--server"_s, m_server.BaseUrl(), u"ZOÉ"_s});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, kPid + u'=' + kNick + u"\n7=zoé\n"_s);
    QCOMPARE(m_server.Requests().value(0).target, u"/ASP/searchforplayers.aspx?where=b&nick=ZO%C3%89"_s);
}

void TestCli::flatten_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");

    QTest::newRow("UTF-8") << QByteArray(
                                  "<?xml version=\"1.0\"?>\n<stats><infos><nick>Zo\xc3\xa9</nick><score>1</score>"
                                  "</infos><rank><rank>3</rank></rank></stats>\n")
                           << 0 << u"nick=Zoé\nrank=3\n"_s;
    QTest::newRow("Windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<stats><infos>"
                                                "<nick>Zo\xe9</nick></infos></stats>")
                                  << 0 << u"nick=Zoé\n"_s;
    QTest::newRow("not XML") << QByteArray("<stats><infos></stats>") << 1 << QString();
}

void TestCli::flatten() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(QString, out);

    const QString fileName = m_dir.filePath(u"saved.xml"_s);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const CliRun run = Run({u"flatten"_s, fileName});
    QCOMPARE(run.code, code);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err.isEmpty(), code == 0);
}

void TestCli::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");

    QTest::newRow("help") << QStringList{u"--help"_s} << 0;
    QTest::newRow("no command") << QStringList() << 1;
    QTest::newRow("unknown command") << QStringList{u"fletch"_s} << 1;
    QTest::newRow("unknown option") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--loud"_s} << 1;
    QTest::newRow("no identity") << QStringList{u"fetch"_s} << 1;
    QTest::newRow("PID and nickname") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--nick"_s, u"a"_s} << 1;
    QTest::newRow("empty PID") << QStringList{u"fetch"_s, u"--pid="_s} << 1;
    QTest::newRow("unknown kind") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--only"_s, u"rank,medals"_s} << 1;
    QTest::newRow("unknown service") << QStringList{u"fetch"_s, u"--pid"_s, u"1"_s, u"--service"_s, u"Nope"_s} << 1;
    QTest::newRow("service and server") << QStringList{u"search"_s,   u"--service"_s, u"BF2Hub"_s,
                                                       u"--server"_s, u"http://x/"_s, u"a"_s}
                                        << 1;
    QTest::newRow("search without fragment") << QStringList{u"search"_s} << 1;
    QTest::newRow("flatten with an option") << QStringList{u"flatten"_s, u"--pid"_s, u"1"_s, u"file"_s} << 1;
    QTest::newRow("flatten a missing file") << QStringList{u"flatten"_s, u"/nonexistent/file.xml"_s} << 1;
}

void TestCli::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);

    const CliRun run = Run(arguments);
    QCOMPARE(run.code, code);
    if (code == 0)
        QVERIFY(run.out.startsWith(u"Usage:"_s));
    else
        QVERIFY(run.err.startsWith(u"sentrel-cli: "_s));
    QVERIFY(m_server.Requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
