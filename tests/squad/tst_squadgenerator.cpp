#include "base/progress.h"
#include "base/settings.h"
#include "gamedata/builtincatalogue.h"
#include "presentation/statfieldcatalogue.h"
#include "profile/curlftpuploader.h"
#include "profile/notices.h"
#include "profile/publisher.h"
#include "squad/squadcells.h"
#include "squad/squadgenerator.h"
#include "tests/support/ftptestserver.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const TPIDNick kOrmr{u"45724406"_s, u"Ormr_Hvitr"_s};
const TPIDNick kVargr{u"45183207"_s, u"Vargr_Tallon"_s};
const TPIDNick kVargling{u"45902114"_s, u"Vargling"_s};
// A PID the sample service does not know, unlike the three above.
const TPIDNick kNobody{u"45846650"_s, u"Unknown"_s};
const QString kFtpUser = u"squad"_s;
const QString kFtpPassword = u"Pw-squad-ftp-7"_s;

// Records what the generation shows and tells, in order.
class RecordingView final : public Progress, public Notices {
public:
    void Start(int maximum) override { events.append(u"loading %1"_s.arg(maximum)); }
    // Steps are summed and kept out of the events, where they would bury the order of the other
    // calls.
    void Step(int steps) override { gauge += steps; }
    void ShowNickname(const QString &nick) override { events.append(u"nick "_s + nick); }
    void BeginPublishing(const QString &nick) override { events.append(u"FTP "_s + nick); }
    void EndPublishing() override { events.append(u"FTP done"_s); }
    // Leaves two entries, an empty nickname and then "hidden", so the end of a run shows up as a
    // pair.
    void Finish() override { events.append({u"nick "_s, u"hidden"_s}); }
    void Warn(const QString &text) override { events.append(u"warning "_s + text); }
    void ShowSoundError(const SoundError &) override {}
    void WarnUploadFailed(const QString &text) override { events.append(u"upload failed: "_s + text); }
    void ShowFileError(const QString &path, const QString &) override { events.append(u"file error "_s + path); }

    // One list for both interfaces, so that the order between progress calls and notices is kept
    // too.
    QStringList events;
    int gauge = 0;
};

// A file that cannot be opened reads as empty, so comparing two missing files would succeed; check
// the content of one of them first.
QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row must hold a value for the member, since at() does not allow an index out of range.
QStringList Column(const SquadScoreboard &board, int member) {
    QStringList values;
    for (const SquadScoreRow &row : board.rows)
        values.append(row.values.at(member));
    return values;
}

} // namespace

class TestSquadGenerator final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // If a check in initTestCase fails, Qt Test runs none of the test functions, so they can
        // rely on both servers being up.
        QVERIFY2(m_service.Listen(), "cannot start the sample stats service on 127.0.0.1");
        QVERIFY2(m_ftp.Start(m_dir.filePath(u"ftp"_s), kFtpUser, kFtpPassword), qPrintable(m_ftp.Error()));
    }

    // The members in roster order, each as a fetch of its PID alone gives it, the gauge 9 steps per member (each of
    // the requests asked for ends once, answered or, for one the service does not know, cancelled; their promotion
    // notices are left unread).
    void fetch() {
        RecordingView view;
        SquadGenerator generator(view, view);
        const QList<TPIDNick> members{kOrmr, kVargr, kNobody, kVargr};
        const SquadFetch fetched = generator.Fetch(members, Config(), QNetworkProxy(QNetworkProxy::NoProxy));
        generator.Finish();

        QCOMPARE(view.events, (QStringList{u"loading 40"_s, u"nick Ormr_Hvitr"_s, u"nick Vargr_Tallon"_s,
                                           u"nick Unknown"_s, u"nick Vargr_Tallon"_s, u"nick "_s, u"hidden"_s}));
        QCOMPARE(view.gauge, 4 * 9);
        QVERIFY(!fetched.failure.IsFailure());
        QCOMPARE(fetched.texts.size(), 4);
        QCOMPARE(fetched.flattened.size(), 4);

        const SquadScoreboard &board = fetched.board;
        QCOMPARE(board.members, 4);
        QCOMPARE(board.rows.constFirst().name, u"pid"_s);
        QCOMPARE(board.Value(u"nick"_s, 0), kOrmr.Nick);
        QCOMPARE(board.Value(u"nick"_s, 1), kVargr.Nick);
        QCOMPARE(board.Value(u"rank"_s, 0), u"5"_s);
        // Ormr reached the knife badge's first level only.
        QCOMPARE(board.Value(u"a031105_2"_s, 0), u"0"_s);
        QVERIFY(board.Value(u"a031105_2"_s, 1).toLongLong() > 0);
        // The same player twice: two identical columns.
        QCOMPARE(Column(board, 3), Column(board, 1));
        // The player nobody holds: "0" everywhere but in the error row.
        for (const SquadScoreRow &row : board.rows) {
            if (row.name == u"error")
                QVERIFY(row.values.at(2) != u"0");
            else
                QCOMPARE(row.values.at(2), u"0"_s);
        }
        QVERIFY(board.RowOf(u"error"_s) >= 0);
    }

    // Every row of the full player and of one the service does not know reads as words, with texts such as the
    // game's: every key of theirs, none of our stat names.
    void everyRowCaptionIsWords() {
        const LocalizationCatalogue builtIn = BuiltInCatalogue();
        LocalizationCatalogue gameTexts;
        for (const LocalizationEntry &entry : builtIn.Entries()) {
            if (!entry.key.startsWith(u"STATNAME_"_s, Qt::CaseInsensitive))
                gameTexts.Append(entry);
        }
        RecordingView view;
        SquadGenerator generator(view, view);
        const SquadFetch fetched = generator.Fetch({kVargr, kNobody}, Config(), QNetworkProxy(QNetworkProxy::NoProxy));
        generator.Finish();
        QVERIFY(fetched.board.RowOf(u"n"_s) >= 0);
        QVERIFY(fetched.board.RowOf(u"error"_s) >= 0);
        for (const SquadScoreRow &row : fetched.board.rows) {
            const QString label = SquadRow(row.name, gameTexts).label;
            // "Wins" is the game's word for "wins".
            const bool named = gameTexts.Contains(StatLabel(row.name));
            const bool code = (!named && label.compare(row.name, Qt::CaseInsensitive) == 0) || label.contains(u'_') ||
                              label.startsWith(row.name + u" - "_s, Qt::CaseInsensitive);
            QVERIFY2(!label.isEmpty() && !code, qPrintable(row.name + u": "_s + label));
        }
    }

    // The members found are published in roster order; the first upload that fails warns once, and no later file
    // of any member is written or sent.
    void publishingStopsAtTheFirstFailedUpload() {
        QVERIFY(QDir().mkpath(m_dir.filePath(u"ftp/www"_s)));
        // The server cannot store a file where a folder of its name stands.
        QVERIFY(QDir().mkpath(m_dir.filePath(u"ftp/www/sentrel_vargling.php"_s)));
        const QString cache = m_dir.filePath(u"cache"_s);
        QVERIFY(QDir().mkpath(cache));

        RecordingView view;
        SquadGenerator generator(view, view);
        // Of these, kNobody is left out of publishing, Vargr succeeds, Vargling runs into the
        // blocked name, and Ormr comes last so that a run that did not stop would show.
        const SquadFetch fetched =
            generator.Fetch({kNobody, kVargr, kVargling, kOrmr}, Config(), QNetworkProxy(QNetworkProxy::NoProxy));
        // Drops the events of the fetch, so that only those of the publishing are counted.
        view.events.clear();
        CurlFtpUploader uploader;
        PublishingServices publishing{uploader, cache};
        generator.Publish(fetched, publishing, Account());

        QCOMPARE(view.events.size(), 4);
        // The warning is taken out because the server's wording at its end is not fixed; the other
        // three events can then be compared exactly.
        const QString failed = view.events.takeAt(2);
        QCOMPARE(view.events, (QStringList{u"FTP Vargr_Tallon"_s, u"FTP Vargling"_s, u"FTP done"_s}));
        // The file and the server's cause.
        const QString warned = u"upload failed: Can't upload file / Tranfert échoué (sentrel_vargling.php): "_s;
        QVERIFY2(failed.startsWith(warned) && failed.size() > warned.size(), qPrintable(failed));
        // Lists files only, so the folder blocking Vargling's php file does not appear. The js
        // file was sent before it and arrived, and the xml file was never reached.
        const QStringList sent = QDir(m_dir.filePath(u"ftp/www"_s)).entryList(QDir::Files, QDir::Name);
        QCOMPARE(sent, (QStringList{u"sentrel_vargling.js"_s, u"sentrel_vargr_tallon.js"_s,
                                    u"sentrel_vargr_tallon.php"_s, u"sentrel_vargr_tallon.xml"_s}));
        const QByteArray arrived = ReadFile(m_dir.filePath(u"ftp/www/sentrel_vargr_tallon.xml"_s));
        // Also makes sure that the comparison with the cached copy below is not between two empty
        // reads.
        QVERIFY(arrived.contains(u"<nick>Vargr_Tallon</nick>"_s.toUtf8()));
        QCOMPARE(arrived, ReadFile(QDir(cache).filePath(u"sentrel_vargr_tallon.xml"_s)));
        // Written before it was refused, kept; nothing after it.
        const QStringList written = QDir(cache).entryList(QDir::Files, QDir::Name);
        // One file more than on the server: Vargling's php file was written locally before its
        // upload was refused.
        QCOMPARE(written,
                 (QStringList{u"sentrel_vargling.js"_s, u"sentrel_vargling.php"_s, u"sentrel_vargr_tallon.js"_s,
                              u"sentrel_vargr_tallon.php"_s, u"sentrel_vargr_tallon.xml"_s}));
    }

private:
    // Built on request, because the service's address is not settled until Listen has run.
    StatsServiceConfig Config() const {
        StatsServiceConfig config{m_service.BaseUrl().toString(), {}, 20000};
        return config;
    }

    // All three file kinds are switched on, so a member published in full gives a js, a php and an
    // xml file. The path is the www folder that the test creates under the server's root.
    FtpSettings Account() const {
        FtpSettings account;
        account.active = true;
        account.javaScript = true;
        account.php = true;
        account.xml = true;
        account.server = u"127.0.0.1"_s;
        account.port = m_ftp.Port();
        account.username = kFtpUser;
        account.password = kFtpPassword;
        account.path = u"www"_s;
        account.passive = true;
        return account;
    }

    // Declared first and so destroyed last, after the FTP server whose root lies inside it.
    QTemporaryDir m_dir;
    SampleStatsService m_service;
    FtpTestServer m_ftp;
};

// No widgets are used here, so the application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestSquadGenerator)
#include "tst_squadgenerator.moc"
