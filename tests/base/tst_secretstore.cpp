/*
 * Checks SecretStore against a fake keyring that can work, fail or never finish a job. The first
 * failure makes the store unavailable for good as far as these tests go: later calls are refused
 * without starting a job. The Unavailable signal is sent at most once, at the first failure that
 * is not marked quiet, whether or not that call reached the keyring.
 */
#include "base/secretstore.h"
#include "tests/support/fakekeyring.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestSecretStore final : public QObject {
    Q_OBJECT

private slots:
    void readsWritesAndRemoves();
    void failureMakesTheKeyringUnavailableOnce_data();
    void failureMakesTheKeyringUnavailableOnce();
    void quietFailureIsToldAtTheFirstToldOne_data();
    void quietFailureIsToldAtTheFirstToldOne();
};

void TestSecretStore::readsWritesAndRemoves() {
    FakeKeyring keyring;
    SecretStore store(keyring);
    QSignalSpy unavailable(&store, &SecretStore::Unavailable);

    // A secret that does not exist reads as nullopt, just as a failure does; IsAvailable tells the
    // two apart.
    QCOMPARE(store.Read(u"FTP"_s), std::nullopt);
    QVERIFY(store.Write(u"FTP"_s, u"s3cret"_s));
    QCOMPARE(store.Read(u"FTP"_s), std::optional<QString>(u"s3cret"_s));
    // Writing an empty string removes the entry instead of storing an empty secret.
    QVERIFY(store.Write(u"FTP"_s, QString()));
    QVERIFY(!keyring.secrets.contains(u"FTP"_s));
    QVERIFY(store.Write(u"FTP"_s, QString())); // removing what is not there is fine
    QVERIFY(store.IsAvailable());
    QCOMPARE(unavailable.count(), 0);
}

void TestSecretStore::failureMakesTheKeyringUnavailableOnce_data() {
    QTest::addColumn<FakeKeyring::Mode>("mode");
    QTest::newRow("job fails") << FakeKeyring::Mode::Failing;
    QTest::newRow("job never finishes") << FakeKeyring::Mode::Hanging;
}

void TestSecretStore::failureMakesTheKeyringUnavailableOnce() {
    QFETCH(FakeKeyring::Mode, mode);
    FakeKeyring keyring;
    keyring.mode = mode;
    // The limit for one job. In the hanging mode it is what ends the first read, so it is kept
    // short.
    SecretStore store(keyring, 50ms);
    QSignalSpy unavailable(&store, &SecretStore::Unavailable);

    QCOMPARE(store.Read(u"FTP"_s), std::nullopt);
    QVERIFY(!store.IsAvailable());
    QVERIFY(!store.UnavailableReason().isEmpty());
    QVERIFY(!store.Write(u"FTP"_s, u"s3cret"_s));
    QCOMPARE(store.Read(u"Proxy"_s), std::nullopt);

    // Three calls failed, but the signal came with the first alone.
    QCOMPARE(unavailable.count(), 1);
    // Once unreachable, the keyring is not asked again: a locked one would cost a time limit per job.
    QCOMPARE(keyring.startedJobs, 1);
    QVERIFY(keyring.secrets.isEmpty());
}

void TestSecretStore::quietFailureIsToldAtTheFirstToldOne_data() {
    QTest::addColumn<FakeKeyring::Mode>("mode");
    QTest::addColumn<bool>("secondIsRead");
    QTest::newRow("job fails, then a write") << FakeKeyring::Mode::Failing << false;
    QTest::newRow("job fails, then a read") << FakeKeyring::Mode::Failing << true;
    QTest::newRow("job never finishes, then a write") << FakeKeyring::Mode::Hanging << false;
}

void TestSecretStore::quietFailureIsToldAtTheFirstToldOne() {
    QFETCH(FakeKeyring::Mode, mode);
    QFETCH(bool, secondIsRead);
    FakeKeyring keyring;
    keyring.mode = mode;
    SecretStore store(keyring, 50ms);
    QSignalSpy unavailable(&store, &SecretStore::Unavailable);

    // Quiet holds back the signal only: the write still reports failure and the store still
    // becomes unavailable.
    QVERIFY(!store.Write(u"FTP"_s, u"moved"_s, SecretStore::OnFailure::Quiet));
    QVERIFY(!store.IsAvailable());
    QCOMPARE(unavailable.count(), 0);
    // Refused because of the earlier failure, and being quiet as well it must not use up the one
    // signal.
    QVERIFY(!store.Write(u"Proxy"_s, QString(), SecretStore::OnFailure::Quiet));
    QCOMPARE(unavailable.count(), 0);

    // Refused without a job, and still the user hears of it, once.
    if (secondIsRead)
        QCOMPARE(store.Read(u"FTP"_s), std::nullopt);
    else
        QVERIFY(!store.Write(u"FTP"_s, u"typed"_s));
    QCOMPARE(unavailable.count(), 1);
    QVERIFY(!store.Write(u"FTP"_s, u"typed again"_s));
    QCOMPARE(store.Read(u"Proxy"_s), std::nullopt);
    QCOMPARE(unavailable.count(), 1);
    // Of the five calls only the first reached the keyring.
    QCOMPARE(keyring.startedJobs, 1);
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
