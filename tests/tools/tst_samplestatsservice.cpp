/*
 * Runs the sample stats service on a local port and checks it over real HTTP, then points the
 * stats client at it to see that both sides agree. Each test gets its own service and network
 * manager from init, and cleanup drops them, so recorded requests, delays and added routes do not
 * leak from one test to the next. Most tests send a request through Fetch, which blocks in a local
 * event loop, and then compare the answer with what the service recorded. The delay tests work
 * with the RequestReceived signal instead, because they must act between a request arriving and
 * its answer leaving. The data-driven test at the end bypasses Fetch and lets the client do its
 * own fetching.
 */
#include "stats/statsclient.h"
#include "tools/sampleservice/samplestatsreply.h"
#include "tools/sampleservice/samplestatsservice.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The defaults describe a request that got nowhere: a status of 0 means that no HTTP response
// arrived.
struct Fetched {
    bool finished = false;
    int status = 0;
    QByteArray body;
};

// Defers deletion to the event loop, as Qt asks for network replies, which may still have events
// queued when the owning pointer goes out of scope.
struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

QNetworkRequest ServiceRequest(const QUrl &url) {
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "GameSpyHTTP/1.0");
    request.setRawHeader("Connection", "close");
    return request;
}

// The spy can be attached after sending because a reply emits finished from the event loop, which
// first runs inside wait. On a timeout the result is still filled in, with finished false, so
// callers check that flag or the status before trusting the body.
Fetched Fetch(QNetworkAccessManager &network, const QNetworkRequest &request, const QByteArray &verb = "GET") {
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(network.sendCustomRequest(request, verb));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    Fetched result;
    result.finished = finished.wait(10000);
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    return result;
}

// "name=text" of every child of every section, errors included.
QStringList Children(const StatsDocument &document) {
    QStringList children;
    for (QDomElement section = document.Root().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        // Only direct children of a section are visited, and text() also gathers the text of
        // anything nested deeper.
        for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            children.append(e.tagName() + u'=' + e.text());
    }
    return children;
}

// Keeps document order and strips the six characters of the prefix, so "error=Bad PID" becomes
// "Bad PID".
QStringList Errors(const QStringList &children) {
    QStringList errors;
    for (const QString &child : children) {
        if (child.startsWith(u"error="))
            errors.append(child.mid(6));
    }
    return errors;
}

} // namespace

class TestSampleStatsService final : public QObject {
    Q_OBJECT

    std::unique_ptr<SampleStatsService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;

    // The base URL already ends in a slash, as givenPort checks, so callers pass "ASP/..." without
    // a leading one.
    QUrl Url(const QString &pathAndQuery) const { return QUrl(m_service->BaseUrl().toString() + pathAndQuery); }

private slots:
    // Redirects the standard paths to test locations, keeping the user's own settings and data out
    // of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_service = std::make_unique<SampleStatsService>();
        if (!m_service->Listen())
            QFAIL("The sample service cannot listen on 127.0.0.1");
        m_network = std::make_unique<QNetworkAccessManager>();
    }

    // The client side goes first, so its replies are gone before the service stops. Resetting
    // m_service is harmless when stoppingWithReplyPending has already emptied it.
    void cleanup() {
        m_network.reset();
        m_service.reset();
    }

    void servesAndRecordsInOrder() {
        QSignalSpy received(m_service.get(), &SampleStatsService::RequestReceived);
        const QStringList paths = {u"ASP/getrankinfo.aspx?pid=45183207"_s, u"ASP/getawardsinfo.aspx?pid=45902114"_s,
                                   u"ASP/getrankinfo.aspx?pid=1"_s};
        for (const QString &path : paths) {
            const Fetched fetched = Fetch(*m_network, ServiceRequest(Url(path)));
            QVERIFY(fetched.finished);
            QCOMPARE(fetched.status, 200);
            // The expected body comes from calling the answering function directly, so this checks
            // that the transport leaves the answer unchanged, not that the answer itself is right.
            QCOMPARE(fetched.body, AnswerStatsRequest(m_service->Players(), QUrl(path)).body);
        }
        QCOMPARE(received.size(), 3);
        const QList<RecordedRequest> &requests = m_service->Requests();
        QCOMPARE(requests.size(), 3);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            QCOMPARE(requests[i].method, QByteArray("GET"));
            // The paths lack the leading slash that a received URL has, hence the prefix.
            QCOMPARE(requests[i].url.path() + u'?' + requests[i].url.query(), u'/' + paths[i]);
            // Sent as "User-Agent" and looked up in lower case: finding a header must not depend
            // on its case.
            QCOMPARE(requests[i].Header("user-agent"), QByteArray("GameSpyHTTP/1.0"));
            QCOMPARE(requests[i].Header("Connection"), QByteArray("close"));
        }
        m_service->ClearRequests();
        QVERIFY(m_service->Requests().isEmpty());
    }

    void nicknameBeyondAsciiOverTheWire() {
        const QString nick = u"Måns<&>Ñandú"_s;
        // Percent-encoding turns the UTF-8 bytes into plain ASCII, so fromLatin1 loses nothing:
        // "å" travels as %C3%A5. The "&" has to become %26, or it would end the nick parameter
        // early.
        const QString path = u"ASP/getunlocksinfo.aspx?nick="_s + QString::fromLatin1(QUrl::toPercentEncoding(nick));
        const Fetched fetched = Fetch(*m_network, ServiceRequest(Url(path)));
        QVERIFY(fetched.finished);
        QVERIFY(fetched.body.contains("D\t45377051\t" + nick.toUtf8() + '\t'));
        // FullyDecoded is needed to get the literal characters back, as the default decoding may
        // leave some of them encoded.
        QCOMPARE(QUrlQuery(m_service->Requests().constFirst().url).queryItemValue(u"nick"_s, QUrl::FullyDecoded), nick);
    }

    void delayHoldsEachReply() {
        m_service->SetDelay(300);
        QElapsedTimer clock;
        clock.start();
        const Fetched fetched = Fetch(*m_network, ServiceRequest(Url(u"ASP/getrankinfo.aspx?pid=45183207"_s)));
        QVERIFY(fetched.finished);
        QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(fetched.body.startsWith("O\n"));
    }

    // Each reply is held back on its own: six requests at once all reach the service before any answer goes out,
    // and all come back.
    void delayHoldsRepliesSideBySide() {
        // The delay must be long enough for all six requests to arrive before the first answer is
        // due. Six is also the number of connections QNetworkAccessManager opens to one host in
        // parallel on desktop platforms; a seventh request would wait in its queue.
        m_service->SetDelay(1500);
        QSignalSpy received(m_service.get(), &SampleStatsService::RequestReceived);
        std::vector<std::unique_ptr<QNetworkReply, LaterDeleter>> replies;
        int finished = 0;
        for (int i = 0; i < 6; ++i) {
            replies.emplace_back(m_network->get(ServiceRequest(Url(u"ASP/getrankinfo.aspx?pid=45183207"_s))));
            connect(replies.back().get(), &QNetworkReply::finished, this, [&finished] { ++finished; });
        }
        QTRY_COMPARE(received.size(), 6);
        // This is the check that proves overlap. Answering one after another would take 6 × 1500 =
        // 9000 ms, which still fits the 10000 ms allowed below.
        QCOMPARE(finished, 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished, 6, 10000);
        for (const auto &reply : replies) {
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QVERIFY(reply->readAll().startsWith("O\n"));
        }
    }

    void clientGivingUpDuringDelay() {
        m_service->SetDelay(200);
        QSignalSpy received(m_service.get(), &SampleStatsService::RequestReceived);
        std::unique_ptr<QNetworkReply, LaterDeleter> reply(
            m_network->get(ServiceRequest(Url(u"ASP/getrankinfo.aspx?pid=45183207"_s))));
        QVERIFY(received.wait(5000));
        reply->abort();
        // Waits past the 200 ms delay, so the held reply falls due while its client is already
        // gone. The fetch that follows shows that the service survived this and still answers.
        QTest::qWait(400);
        m_service->SetDelay(0);
        const Fetched fetched = Fetch(*m_network, ServiceRequest(Url(u"ASP/getrankinfo.aspx?pid=45183207"_s)));
        QVERIFY(fetched.finished);
        QCOMPARE(fetched.status, 200);
    }

    void stoppingWithReplyPending() {
        m_service->SetDelay(5000);
        QSignalSpy received(m_service.get(), &SampleStatsService::RequestReceived);
        std::unique_ptr<QNetworkReply, LaterDeleter> reply(
            m_network->get(ServiceRequest(Url(u"ASP/getrankinfo.aspx?pid=45183207"_s))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(received.wait(5000));
        // Destroys the service well inside the 5000 ms delay. The client must then see its request
        // end with an error rather than hang or receive an answer.
        m_service.reset();
        QVERIFY(finished.wait(5000));
        QVERIFY(reply->error() != QNetworkReply::NoError);
    }

    void addedRouteGoesFirstAndIsRecorded() {
        // The route echoes the last path segment, so the body shows that this handler answered and
        // that it saw the full URL.
        m_service->AddRoute(u"/bf2/sentrel/datas/"_s, [](const QHttpServerRequest &request) {
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                       request.url().fileName().toUtf8());
        });
        const Fetched fetched = Fetch(*m_network, ServiceRequest(Url(u"bf2/sentrel/datas/0123abcd.w1"_s)));
        QCOMPARE(fetched.status, 200);
        QCOMPARE(fetched.body, QByteArray("0123abcd.w1"));
        QCOMPARE(m_service->Requests().constLast().url.path(), u"/bf2/sentrel/datas/0123abcd.w1"_s);
    }

    void otherMethodsAndPaths() {
        const Fetched posted = Fetch(*m_network, ServiceRequest(Url(u"ASP/getrankinfo.aspx?pid=45183207"_s)), "POST");
        QCOMPARE(posted.status, 405);
        const Fetched missing = Fetch(*m_network, ServiceRequest(Url(u"favicon.ico"_s)));
        QCOMPARE(missing.status, 404);
        // Refused requests are recorded too, the 405 as well as the 404.
        QCOMPARE(m_service->Requests().size(), 2);
        QCOMPARE(m_service->Requests().constFirst().method, QByteArray("POST"));
    }

    // The client fetches every sample player, those answered the way other services answer included.
    void clientFetchesSamples_data() {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("nick"); // empty: no such player
        // "values" lists a sample of the entries that must be present, while "errors" is the
        // complete list in document order.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("errors");
        QTest::addRow("veteran") << u"45183207"_s << u"Vargr_Tallon"_s << QStringList{u"fmap=601"_s, u"a031105=3"_s}
                                 << QStringList();
        QTest::addRow("empty values and time favourites")
            << u"45611873"_s << u"Skjold_Mara"_s
            << QStringList{u"vmrs="_s, u"topr="_s, u"mvrs="_s, u"tvcr="_s, u"fkit=3"_s, u"fmap=1"_s, u"fwea=10"_s}
            << QStringList();
        QTest::addRow("not available") << u"45724406"_s << u"Ormr_Hvitr"_s
                                       << QStringList{u"vmns=NOT VAILABLE"_s, u"topr=NOT VAILABLE"_s,
                                                      u"mtm-4=NOT VAILABLE"_s, u"mls-110=NOT VAILABLE"_s}
                                       << QStringList();
        QTest::addRow("blanks in top opponent and victim")
            << u"45758132"_s << u"Hallvard_Brenna"_s << QStringList{u"vmns=Rime Halla"_s, u"mvns=Gull Tarn"_s}
            << QStringList();
        QTest::addRow("blank in nickname")
            << u"45790265"_s << u"Rime Halla"_s
            << QStringList{u"nick=Rime Halla"_s, u"a031105=2"_s, u"c261919=1212265177"_s} << QStringList();
        QTest::addRow("unknown PID") << u"45846650"_s << QString() << QStringList()
                                     << QStringList{u"Bad PID"_s, u"Can't get datas"_s};
        QTest::addRow("never played") << u"45871209"_s << u"Tindr_Kolr"_s << QStringList{u"scor=0"_s} << QStringList();
    }
    void clientFetchesSamples() {
        QFETCH(QString, pid);
        QFETCH(QString, nick);
        QFETCH(QStringList, values);
        QFETCH(QStringList, errors);

        // The results are read right after SetEnabled with no wait in between, so the test relies
        // on the fetch being over when that call returns.
        TBF2 client(StatsServiceConfig{m_service->BaseUrl().toString(), {}, 10000});
        client.SetPID(pid);
        client.SetEnabled(true);
        QCOMPARE(client.Nickname(), nick);
        // For an unknown player the client must drop the PID it was given, not just leave the
        // nickname empty.
        QCOMPARE(client.PID(), nick.isEmpty() ? QString() : pid);
        const QStringList children = Children(client.Document());
        for (const QString &value : std::as_const(values))
            QVERIFY2(children.contains(value), qPrintable(value));
        QCOMPARE(Errors(children), errors);
        // Takes the part of each award's tag name before the first underscore, or the whole name
        // if there is none, and requires its decoded form to be an ID the client knows.
        for (QDomElement award = client.Document().Section(piAwards).firstChildElement(); !award.isNull();
             award = award.nextSiblingElement())
            QVERIFY2(TBF2::AwardIdList().contains(TBF2::DecodeElementName(award.tagName().section(u'_', 0, 0))),
                     qPrintable(award.tagName()));
        if (!nick.isEmpty())
            QCOMPARE(client.Document().Root().childNodes().size(), 5);
    }

    // The probe occupies a port chosen by the system, so the first Listen must fail and leave the
    // port at 0. Once the probe closes, the same service object must be able to listen there,
    // which shows that a failed attempt does not spoil it.
    void givenPort() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 taken = probe.serverPort();
        SampleStatsService second;
        // Has to come before the failing call. It also makes the test fail if the message never
        // appears.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"listen failed"_s));
        QVERIFY(!second.Listen(taken));
        QCOMPARE(second.Port(), quint16{0});
        probe.close();
        QVERIFY(second.Listen(taken));
        QCOMPARE(second.BaseUrl(), QUrl(u"http://127.0.0.1:%1/"_s.arg(taken)));
    }
};

// Creates a QCoreApplication, which supplies the event loop the network code needs without
// requiring a display. The .moc include follows because the Q_OBJECT class is defined in this
// source file rather than in a header.
QTEST_GUILESS_MAIN(TestSampleStatsService)
#include "tst_samplestatsservice.moc"
