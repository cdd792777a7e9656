#include "base/httpclient.h"
#include "base/replywait.h"
#include "base/settings.h"
#include "tests/support/cannedhttpserver.h"
#include "tests/support/recordingproxy.h"
#include "tests/support/streaminghttpserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The type matters as well as the value: a test row must stream exactly the type its column was
// declared with, so byte counts are qint64 throughout and literals are written as qint64(3).
constexpr qint64 kMiB = 1024 * 1024;
// Well above the largest bound in hugeReplyStopsEarly, 64 MiB, so a client that read the whole
// body could not pass there.
constexpr qint64 kHugeReply = 300 * kMiB;

// Which peer a row of errorKinds talks to. Refused has no server object behind it, only a port
// that nobody listens on.
enum class Server { Canned, Refused, Silent, Streaming };

// A port that refuses connections: listened on, then closed.
quint16 ClosedPort() {
    QTcpServer server;
    // No port is given, so the system picks a free one; 0 is returned when listening fails.
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    // Read before close(), because a server that is not listening reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// These stand outside the unnamed namespace because the macro specializes a Qt template, which has
// to happen at global scope. The types can then travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(CannedReply)
Q_DECLARE_METATYPE(HttpError)
Q_DECLARE_METATYPE(Server)

class TestHttpClient final : public QObject {
    Q_OBJECT

private slots:
    // One row per way a request can end. The status tells how far it got: 0 when no answer came,
    // the server's own code once headers arrived, even if the request then failed. A failed
    // request has an empty body in each row.
    void errorKinds_data() {
        QTest::addColumn<Server>("server");
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<StreamingHttpServer::Framing>("framing");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<HttpError>("error");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        const auto length = StreamingHttpServer::Framing::ContentLength;
        const auto chunked = StreamingHttpServer::Framing::Chunked;
        const auto close = StreamingHttpServer::Framing::ConnectionClose;
        // "xxxx", the body the streaming server sends when it is built with size 4 in errorKinds.
        const QByteArray x4(4, 'x');
        QTest::newRow("success") << Server::Canned << CannedReply{"hello"} << length << kMiB << HttpError::None << 200
                                 << QByteArray("hello");
        QTest::newRow("refused connection")
            << Server::Refused << CannedReply{} << length << kMiB << HttpError::Network << 0 << QByteArray();
        // The server does send "oops", but the expected body is empty: the text of an error page
        // is not passed on.
        QTest::newRow("HTTP 500") << Server::Canned << CannedReply{"oops", 500} << length << kMiB
                                  << HttpError::HttpStatus << 500 << QByteArray();
        // The target of the redirect exists on the same server, so following it would show up as
        // status 200 with "moved here".
        QTest::newRow("redirect 302 not followed")
            << Server::Canned << CannedReply{"", 302, 0, {{"Location", "/elsewhere"}}} << length << kMiB
            << HttpError::HttpStatus << 302 << QByteArray();
        QTest::newRow("no answer: timeout")
            << Server::Silent << CannedReply{} << length << kMiB << HttpError::Timeout << 0 << QByteArray();
        // The three framings differ in when the size is known: from the header, or only by
        // counting what arrives. The body has 4 bytes, so a cap of 3 must fail in each of them.
        QTest::newRow("announced too large")
            << Server::Streaming << CannedReply{} << length << qint64(3) << HttpError::TooLarge << 200 << QByteArray();
        QTest::newRow("chunked too large")
            << Server::Streaming << CannedReply{} << chunked << qint64(3) << HttpError::TooLarge << 200 << QByteArray();
        QTest::newRow("too large until closed")
            << Server::Streaming << CannedReply{} << close << qint64(3) << HttpError::TooLarge << 200 << QByteArray();
        // The cap is inclusive: 4 bytes against a cap of 4 succeed, and the body arrives whole.
        QTest::newRow("announced exactly the cap")
            << Server::Streaming << CannedReply{} << length << qint64(4) << HttpError::None << 200 << x4;
        QTest::newRow("chunked exactly the cap")
            << Server::Streaming << CannedReply{} << chunked << qint64(4) << HttpError::None << 200 << x4;
        QTest::newRow("exactly the cap until closed")
            << Server::Streaming << CannedReply{} << close << qint64(4) << HttpError::None << 200 << x4;
    }

    void errorKinds() {
        QFETCH(Server, server);
        QFETCH(CannedReply, reply);
        QFETCH(StreamingHttpServer::Framing, framing);
        QFETCH(qint64, cap);

        // All three servers are built for each row, but only the one the row names is started.
        CannedHttpServer canned;
        RawTcpServer silent;
        StreamingHttpServer streaming(framing, 4);
        HttpRequest request;
        // The silent row has to run into its limit, so it gets a short one. The others get 5 s, so
        // that a slow machine does not turn their result into Timeout.
        request.timeout = std::chrono::milliseconds(server == Server::Silent ? 300 : 5000);
        request.maxReplySize = cap;
        switch (server) {
        case Server::Canned:
            if (!canned.Start())
                QFAIL("cannot start the canned HTTP server on 127.0.0.1");
            // BaseUrl() ends in a slash, so appending "file" below asks for the path "/file"
            // registered here.
            canned.SetReply(u"/file"_s, reply);
            canned.SetReply(u"/elsewhere"_s, CannedReply{"moved here"});
            request.url = QUrl(canned.BaseUrl() + u"file"_s);
            break;
        case Server::Refused:
            request.url = QUrl(u"http://127.0.0.1:%1/file"_s.arg(ClosedPort()));
            break;
        case Server::Silent:
            if (!silent.Start())
                QFAIL("cannot start the silent server on 127.0.0.1");
            request.url = QUrl(silent.BaseUrl() + u"file"_s);
            break;
        case Server::Streaming:
            if (!streaming.Start())
                QFAIL("cannot start the streaming server on 127.0.0.1");
            request.url = QUrl(streaming.BaseUrl() + u"file"_s);
            break;
        }

        HttpClient client;
        const HttpResult result = client.Get(request);
        QTEST(result.error, "error");
        QTEST(result.httpStatus, "status");
        QTEST(result.body, "body");
        // Exactly one request reached the server: the redirect was not followed and the 500 was
        // not tried again.
        if (server == Server::Canned)
            QCOMPARE(canned.RequestedPaths(), QStringList{u"/file"_s});
    }

    // QNetworkAccessManager can open file and data URLs by itself, so it is HttpClient that has to
    // turn them down. The last two rows lack a host, or everything.
    void notHttpIsNotSent_data() {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("file") << QUrl(u"file:///etc/passwd"_s);
        QTest::newRow("data") << QUrl(u"data:text/plain,hello"_s);
        QTest::newRow("no host") << QUrl(u"http:///path"_s);
        QTest::newRow("empty") << QUrl();
    }

    void notHttpIsNotSent() {
        QFETCH(QUrl, url);
        HttpClient client;
        HttpRequest request;
        request.url = url;
        const HttpResult result = client.Get(request);
        QCOMPARE(result.error, HttpError::Network);
        // With a data URL that was opened after all, "hello" would turn up here.
        QVERIFY(result.body.isEmpty());
    }

    // A body far larger than the cap fails without the whole of it ever being received.
    void hugeReplyStopsEarly_data() {
        QTest::addColumn<StreamingHttpServer::Framing>("framing");
        QTest::addColumn<qint64>("mostSent");
        // When the length is announced the client hangs up at the headers: only what the sockets' buffers
        // took can have been sent. Otherwise it reads up to the cap.
        QTest::newRow("Content-Length") << StreamingHttpServer::Framing::ContentLength << 16 * kMiB;
        // The cap is 16 MiB, so a bound of 64 MiB leaves 48 MiB for what the sockets' buffers take
        // while the client is still reading.
        QTest::newRow("chunked") << StreamingHttpServer::Framing::Chunked << 64 * kMiB;
        QTest::newRow("until closed") << StreamingHttpServer::Framing::ConnectionClose << 64 * kMiB;
    }

    void hugeReplyStopsEarly() {
        QFETCH(StreamingHttpServer::Framing, framing);
        QFETCH(qint64, mostSent);
        StreamingHttpServer server(framing, kHugeReply);
        if (!server.Start())
            QFAIL("cannot start the streaming server on 127.0.0.1");
        HttpClient client;
        HttpRequest request;
        request.url = QUrl(server.BaseUrl());
        request.maxReplySize = 16 * kMiB;
        // Generous, so that the size and not the time limit is what ends the request.
        request.timeout = std::chrono::seconds(60);
        const HttpResult result = client.Get(request);
        QCOMPARE(result.error, HttpError::TooLarge);
        QVERIFY(result.body.isEmpty());
        // Get may return before the server has noticed the closed connection, so this polls. Only
        // after the hang-up is the count of sent bytes below final.
        QTRY_COMPARE(server.ClientHangUps(), 1);
        QVERIFY2(server.BodyBytesSent() < mostSent, QByteArray::number(server.BodyBytesSent()).constData());
    }

    void sendsItsHeadersAsGiven() {
        CannedHttpServer server;
        if (!server.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        server.SetReply(u"/x"_s, CannedReply{"ok"});
        HttpClient client;
        HttpRequest request;
        request.url = QUrl(server.BaseUrl() + u"x"_s);
        request.headers = {{"User-Agent", "GameSpyHTTP/1.0"}, {"Connection", "close"}, {"Host", "BF2web.gamespy.com"}};
        QCOMPARE(client.Get(request).error, HttpError::None);
        // value(0) gives an empty record if nothing arrived, so the comparisons below fail instead
        // of the test reading past the end of the list.
        const RecordedRequest recorded = server.Requests().value(0);
        QCOMPARE(recorded.method, QByteArray("GET"));
        QCOMPARE(recorded.Header("User-Agent"), QByteArray("GameSpyHTTP/1.0"));
        QCOMPARE(recorded.Header("Connection"), QByteArray("close"));
        QCOMPARE(recorded.Header("Host"), QByteArray("BF2web.gamespy.com"));
    }

    void abortAllEndsTheWait() {
        RawTcpServer silent;
        if (!silent.Start())
            QFAIL("cannot start the silent server on 127.0.0.1");
        HttpClient client;
        HttpRequest request;
        request.url = QUrl(silent.BaseUrl());
        // Much longer than the 50 ms of the timer below, so an early end can only come from
        // AbortAll.
        request.timeout = std::chrono::seconds(30);
        // Has to be set before Get, which blocks; the timer then fires while Get is running
        // events.
        QTimer::singleShot(50, &client, [&client] { client.AbortAll(); });
        const HttpResult result = client.Get(request);
        QCOMPARE(result.error, HttpError::Aborted);
        // The wait must be unregistered on the abort path too, or later requests would be taken
        // for nested ones.
        QVERIFY(!IsWaitingForReply());

        // Nothing in flight: nothing to abort, and the next request goes out as usual.
        client.AbortAll();
        CannedHttpServer server;
        if (!server.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        server.SetReply(u"/"_s, CannedReply{"after"});
        request.url = QUrl(server.BaseUrl());
        QCOMPARE(client.Get(request).body, QByteArray("after"));
    }

    // A timer that fires during one client's wait calls Get on another client. That call must come
    // back at once with WaitRefused, although the two clients are separate objects: what counts is
    // that a wait is running, not whose it is.
    void nestedRequestIsNotSent() {
        RawTcpServer silent;
        CannedHttpServer server;
        if (!silent.Start() || !server.Start())
            QFAIL("cannot start the local servers on 127.0.0.1");
        HttpClient outer;
        HttpClient inner;
        HttpRequest slow;
        slow.url = QUrl(silent.BaseUrl());
        // Longer than the 50 ms of the timer, so the inner Get falls inside the outer wait.
        slow.timeout = std::chrono::milliseconds(400);
        HttpRequest quick;
        quick.url = QUrl(server.BaseUrl());
        // Stays empty if the timer never ran, which the check below tells apart from a result
        // before dereferencing it.
        std::optional<HttpResult> nested;
        QTimer::singleShot(50, &inner, [&] { nested = inner.Get(quick); });
        // The outer wait still ends in its own way: the refused request does not disturb it.
        QCOMPARE(outer.Get(slow).error, HttpError::Timeout);
        QVERIFY(nested);
        QCOMPARE(nested->error, HttpError::WaitRefused);
        QVERIFY(server.Requests().isEmpty());
    }

    // Requests started together are all open at the server at once, and each Wait takes its own reply, in any
    // order: the server answers none of them before it has every one.
    void requestsStartedTogetherRunTogether() {
        CannedHttpServer server;
        if (!server.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        // As many requests as the client's own limit, so none of them has to stand in line.
        constexpr int kRequests = HttpClient::kMaxConnectionsPerHost;
        // Answers with the path that was asked for, so a reply handed to the wrong ticket shows in
        // its body.
        server.SetHandler([](const RecordedRequest &request) { return CannedReply{request.target.toUtf8()}; });
        server.HoldReplies(true);
        // The replies are let go only when the last request is in. If the client kept even one
        // back, nothing would be released and the requests would end by their 10 s limit.
        connect(&server, &CannedHttpServer::RequestReceived, &server, [&server] {
            if (server.HeldCount() == kRequests)
                server.ReleaseAll();
        });
        HttpClient client;
        QList<HttpTicket> tickets;
        for (int i = 0; i < kRequests; ++i) {
            HttpRequest request;
            request.url = QUrl(server.BaseUrl() + u"r%1"_s.arg(i));
            request.timeout = std::chrono::seconds(10);
            tickets.append(client.Start(request));
        }
        // Taken in the reverse order of starting, so a Wait that merely returned the next reply
        // would fail.
        for (int i = kRequests - 1; i >= 0; --i) {
            const HttpResult result = client.Wait(tickets.at(i));
            QCOMPARE(result.error, HttpError::None);
            QCOMPARE(result.body, u"/r%1"_s.arg(i).toUtf8());
        }
        QCOMPARE(server.MostHeld(), kRequests);
        QVERIFY(!IsWaitingForReply());
    }

    // At most ConnectionsPerHost requests are open to one host; the rest wait in line and go as others finish.
    // The network layer alone already stops at six.
    void connectionsPerHost_data() {
        QTest::addColumn<int>("setting"); // 0: no HttpClient, the network access manager alone
        QTest::addColumn<int>("most");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("six") << 6 << 6;
        // Settings outside 1 to 6 are brought to the nearest end: 9 becomes 6 and, below, -3
        // becomes 1. The column "most" is therefore both what ConnectionsPerHost() returns and the
        // peak the server sees.
        QTest::newRow("more than six") << 9 << 6;
        QTest::newRow("none") << -3 << 1;
        QTest::newRow("the network layer alone") << 0 << 6;
    }

    void connectionsPerHost() {
        QFETCH(int, setting);
        QFETCH(int, most);
        // More than the highest setting, 9, so there are always some left over to show where the
        // limit lies.
        constexpr int kRequests = 10;
        CannedHttpServer server;
        if (!server.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        server.SetHandler([](const RecordedRequest &) { return CannedReply{"ok"}; });
        server.HoldReplies(true);
        // Each request is answered a little after it arrived, oldest first: what the client sends meanwhile shows.
        connect(&server, &CannedHttpServer::RequestReceived, &server,
                [&server] { QTimer::singleShot(50, &server, [&server] { server.ReleaseOne(); }); });

        int done = 0;
        // The baseline without HttpClient: it shows that the limit of six comes from
        // QNetworkAccessManager.
        if (setting == 0) {
            QNetworkAccessManager network;
            for (int i = 0; i < kRequests; ++i) {
                QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server.BaseUrl() + u"n%1"_s.arg(i))));
                connect(reply, &QNetworkReply::finished, reply, [reply, &done] {
                    // Only successes count, so one failed request keeps the total below kRequests
                    // and the test fails.
                    done += reply->error() == QNetworkReply::NoError ? 1 : 0;
                    reply->deleteLater();
                });
            }
            QTRY_COMPARE_WITH_TIMEOUT(done, kRequests, 20000);
        } else {
            HttpClient client;
            // Set before the first Start, so that the limit holds from the first request on.
            client.SetConnectionsPerHost(setting);
            QCOMPARE(client.ConnectionsPerHost(), most);
            QList<HttpTicket> tickets;
            for (int i = 0; i < kRequests; ++i) {
                HttpRequest request;
                request.url = QUrl(server.BaseUrl() + u"c%1"_s.arg(i));
                request.timeout = std::chrono::seconds(10);
                tickets.append(client.Start(request));
            }
            // The replies come while some earlier ticket is waited for; each is kept until its own
            // Wait asks for it.
            for (const HttpTicket ticket : std::as_const(tickets))
                done += client.Wait(ticket).body == "ok" ? 1 : 0;
        }
        QCOMPARE(done, kRequests);
        QCOMPARE(server.Requests().size(), kRequests);
        // An exact comparison: the client must not exceed the limit, but it must also use all of
        // it.
        QCOMPARE(server.MostHeld(), most);
    }

    // A request in line has its whole time limit once it is sent: waiting behind a slow one is no time-out.
    void timeLimitRunsFromSending() {
        CannedHttpServer server;
        if (!server.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        server.SetReply(u"/slow"_s, CannedReply{"slow", 200, 600});
        server.SetReply(u"/quick"_s, CannedReply{"quick"});
        HttpClient client;
        client.SetConnectionsPerHost(1);
        HttpRequest slow;
        slow.url = QUrl(server.BaseUrl() + u"slow"_s);
        slow.timeout = std::chrono::seconds(10);
        HttpRequest quick;
        quick.url = QUrl(server.BaseUrl() + u"quick"_s);
        quick.timeout = std::chrono::milliseconds(300);
        const HttpTicket first = client.Start(slow);
        const HttpTicket second = client.Start(quick);
        // Waiting for the second first also checks that the first reply, which comes in meanwhile,
        // is kept for its own Wait.
        QCOMPARE(client.Wait(second).body, QByteArray("quick"));
        QCOMPARE(client.Wait(first).body, QByteArray("slow"));
        QCOMPARE(server.RequestedPaths(), (QStringList{u"/slow"_s, u"/quick"_s}));
    }

    // AbortAll and a closing window end what runs and what waits in line alike; nothing in line is sent after.
    void everyRequestEnds_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("AbortAll") << false;
        QTest::newRow("window closes") << true;
    }

    void everyRequestEnds() {
        QFETCH(bool, closing);
        RawTcpServer silent;
        if (!silent.Start())
            QFAIL("cannot start the silent server on 127.0.0.1");
        HttpClient client;
        // Of the four requests below, two are sent and two stay in line, so both kinds are there
        // when the end comes.
        client.SetConnectionsPerHost(2);
        HttpRequest request;
        request.url = QUrl(silent.BaseUrl());
        request.timeout = std::chrono::seconds(30);
        QList<HttpTicket> tickets;
        for (int i = 0; i < 4; ++i)
            tickets.append(client.Start(request));
        // By 100 ms the first two requests are open at the silent server, and the loop below is
        // inside its first Wait.
        QTimer::singleShot(100, &client, [&client, closing] {
            if (closing)
                CancelNetworkWaits();
            else
                client.AbortAll();
        });
        // The cancelled state outlives this client, so it is lifted even when a failed comparison
        // leaves the function early. Otherwise the requests of later tests would end as Aborted.
        const auto resume = qScopeGuard([] { ResumeNetworkWaits(); });
        for (const HttpTicket ticket : std::as_const(tickets))
            QCOMPARE(client.Wait(ticket).error, HttpError::Aborted);
        // Two connections for four requests: the freed places were not given to those in line.
        QCOMPARE(silent.ConnectionCount(), 2);
        QVERIFY(!IsWaitingForReply());
        if (closing) // nothing more is sent until the waits resume
            QCOMPARE(client.Get(request).error, HttpError::Aborted);
    }

    // Asked to, one time-out ends every request of the client, and what waited in line is never sent; else each
    // request has its own time limit.
    void timeOutEndsAllWhenAsked_data() {
        QTest::addColumn<bool>("endAll");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }

    void timeOutEndsAllWhenAsked() {
        QFETCH(bool, endAll);
        RawTcpServer silent;
        if (!silent.Start())
            QFAIL("cannot start the silent server on 127.0.0.1");
        HttpClient client;
        // Three requests on two places: one is still in line when the first time-out comes.
        client.SetConnectionsPerHost(2);
        client.SetEndAllOnTimeout(endAll);
        HttpRequest request;
        request.url = QUrl(silent.BaseUrl());
        request.timeout = std::chrono::milliseconds(300);
        QList<HttpTicket> tickets;
        for (int i = 0; i < 3; ++i)
            tickets.append(client.Start(request));
        // The first ticket reports the time-out itself in both rows; only the fate of the others
        // depends on the setting.
        QCOMPARE(client.Wait(tickets.at(0)).error, HttpError::Timeout);
        // When not asked, the third request moves up as a place frees and then runs out its own
        // 300 ms.
        const HttpError others = endAll ? HttpError::Aborted : HttpError::Timeout;
        QCOMPARE(client.Wait(tickets.at(1)).error, others);
        QCOMPARE(client.Wait(tickets.at(2)).error, others);
        if (endAll)
            QCOMPARE(silent.ConnectionCount(), 2);
        else // the network layer may open one more as it gives a request's connection up
            QVERIFY(silent.ConnectionCount() >= 3);
    }

    // A request cancelled without waiting frees its place in line at once.
    void cancelFreesThePlace() {
        CannedHttpServer server;
        if (!server.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        server.SetHandler([](const RecordedRequest &request) { return CannedReply{request.target.toUtf8()}; });
        // The server keeps "/a" open without an answer, so it occupies the only place until it is
        // cancelled.
        server.HoldReplies(true);
        HttpClient client;
        client.SetConnectionsPerHost(1);
        HttpRequest request;
        request.timeout = std::chrono::seconds(30);
        request.url = QUrl(server.BaseUrl() + u"a"_s);
        const HttpTicket first = client.Start(request);
        request.url = QUrl(server.BaseUrl() + u"b"_s);
        const HttpTicket second = client.Start(request);
        QTRY_COMPARE(server.RequestedPaths(), QStringList{u"/a"_s});
        // No Wait is called on either ticket. That "/b" arrives next shows that Cancel alone moves
        // the line on.
        client.Cancel(first);
        QTRY_COMPARE(server.RequestedPaths(), (QStringList{u"/a"_s, u"/b"_s}));
        // Frees the place again; "/b" is unanswered too and would otherwise keep "/c" waiting.
        client.Cancel(second);
        server.HoldReplies(false);
        request.url = QUrl(server.BaseUrl() + u"c"_s);
        QCOMPARE(client.Get(request).body, QByteArray("/c"));
        QCOMPARE(server.RequestedPaths(), (QStringList{u"/a"_s, u"/b"_s, u"/c"_s}));
    }

    // Replies that came before they were asked for are held up to a bound; past it nothing more is sent until one is
    // taken, but the one waited for still goes.
    void heldRepliesAreBounded() {
        // Two bodies make 24 MiB, after which a third request still goes out; three make 36 MiB,
        // after which the line stops.
        constexpr qint64 kBody = 12 * kMiB;
        StreamingHttpServer server(StreamingHttpServer::Framing::ContentLength, kBody);
        if (!server.Start())
            QFAIL("cannot start the streaming server on 127.0.0.1");
        HttpClient client;
        client.SetConnectionsPerHost(1);
        HttpRequest request;
        request.url = QUrl(server.BaseUrl());
        // Above the 12 MiB of one body, so the cap on a single reply plays no part here.
        request.maxReplySize = 16 * kMiB;
        request.timeout = std::chrono::seconds(60);
        QList<HttpTicket> tickets;
        for (int i = 0; i < 5; ++i)
            tickets.append(client.Start(request));
        // The first three bring the held bodies past the bound: the fourth stays in line, while the fifth, waited
        // for, goes past it.
        QCOMPARE(client.Wait(tickets.at(4)).body.size(), kBody);
        // Tickets 0, 1, 2 and 4 were sent; ticket 3 is still in line.
        QCOMPARE(server.ConnectionCount(), 4);
        // Taking one reply brings the held bodies from 36 MiB down to 24 MiB, which lets ticket 3
        // go without anyone waiting for it.
        QCOMPARE(client.Wait(tickets.at(0)).body.size(), kBody);
        QTRY_COMPARE(server.ConnectionCount(), 5);
        for (const int i : {1, 2, 3})
            QCOMPARE(client.Wait(tickets.at(i)).body.size(), kBody);
    }

    void goesThroughTheProxy() {
        CannedHttpServer upstream;
        if (!upstream.Start())
            QFAIL("cannot start the canned HTTP server on 127.0.0.1");
        // Replies are looked up by path alone: the request below carries "?c=d" and still finds
        // this one.
        upstream.SetReply(u"/a/b"_s, CannedReply{"proxied"});
        RecordingProxy proxy(upstream.Port());
        if (!proxy.Start())
            QFAIL("cannot start the recording proxy on 127.0.0.1");
        HttpClient client;
        // The first field is the switch for basic authentication, off here, and the last two are
        // the user and password.
        client.SetProxy(ProxyFromSettings(ProxySettings{false, u"127.0.0.1"_s, proxy.Port(), {}, {}}));
        HttpRequest request;
        // The host never resolves: only the proxy can answer.
        request.url = QUrl(u"http://upstream.sentrel.invalid/a/b?c=d"_s);
        QCOMPARE(client.Get(request).body, QByteArray("proxied"));
        // A proxy is sent the full URL in the request line; the server behind it, checked next,
        // sees only the path and query.
        QCOMPARE(proxy.RequestLines(), QList<QByteArray>{"GET http://upstream.sentrel.invalid/a/b?c=d HTTP/1.1"});
        QCOMPARE(upstream.Requests().value(0).target, u"/a/b?c=d"_s);
    }

    // The first three columns are settings; the rest is what the QNetworkProxy must report. The
    // user and password are the same in each row's settings, so the rows differ in whether they
    // are passed on.
    void proxyFromSettings_data() {
        QTest::addColumn<bool>("basic");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QNetworkProxy::ProxyType>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("usedPort");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");

        const QString user = u"scout"_s;
        const QString password = u"p@ss word"_s;
        // Without a server there is no proxy at all, and the 8080 from the settings is dropped.
        QTest::newRow("no server") << true << QString() << 8080 << QNetworkProxy::NoProxy << QString() << 0 << QString()
                                   << QString();
        QTest::newRow("blank server") << true << u"  "_s << 8080 << QNetworkProxy::NoProxy << QString() << 0
                                      << QString() << QString();
        QTest::newRow("basic authentication")
            << true << u"proxy.lan"_s << 3128 << QNetworkProxy::HttpProxy << u"proxy.lan"_s << 3128 << user << password;
        // With basic authentication off the credentials stay out of the proxy, even though the
        // settings hold them.
        QTest::newRow("credentials kept back") << false << u"proxy.lan"_s << 3128 << QNetworkProxy::HttpProxy
                                               << u"proxy.lan"_s << 3128 << QString() << QString();
        QTest::newRow("server trimmed") << false << u" proxy.lan "_s << 80 << QNetworkProxy::HttpProxy << u"proxy.lan"_s
                                        << 80 << QString() << QString();
        // A port is a 16-bit number, so a plain conversion would wrap: -1 to 65535 and 70000 to
        // 4464. The expected values are the nearest valid ends instead, 0 and 65535.
        QTest::newRow("negative port") << false << u"proxy.lan"_s << -1 << QNetworkProxy::HttpProxy << u"proxy.lan"_s
                                       << 0 << QString() << QString();
        QTest::newRow("port too high") << false << u"proxy.lan"_s << 70000 << QNetworkProxy::HttpProxy << u"proxy.lan"_s
                                       << 65535 << QString() << QString();
    }

    void proxyFromSettings() {
        QFETCH(bool, basic);
        QFETCH(QString, server);
        QFETCH(int, port);
        const QNetworkProxy proxy = ProxyFromSettings(ProxySettings{basic, server, port, u"scout"_s, u"p@ss word"_s});
        QTEST(proxy.type(), "type");
        QTEST(proxy.hostName(), "host");
        // port() is a quint16, and QTEST needs the type of the column, which is int.
        QTEST(int(proxy.port()), "usedPort");
        QTEST(proxy.user(), "user");
        QTEST(proxy.password(), "password");
    }
};

// Runs the tests under a QCoreApplication: there is an event loop for the sockets and timers, but
// no display is needed.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
