/*
 * Table-driven checks of the conversions between Unix seconds, date text and time-of-day text.
 * Most tests pair a _data slot, which fills rows, with a slot of the same name that fetches one
 * row and compares. Rows for local-time output carry their own zone, and the body applies it
 * before it converts. cleanup puts the zone back to UTC+1, and main sets the same zone first, so a
 * test that sets none starts there. Expected texts are in US English form, which holds only while
 * main sets the locale before the application object exists.
 */
#include "stats/valueconversions.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// POSIX rules need no zone database on the machine.
constexpr char kUtcPlusOne[] = "<+01>-1";
// POSIX signs run against the usual notation: -1 is one hour east of Greenwich. Summer time starts
// on the last Sunday of March at 2:00, the default hour, and ends on the last Sunday of October at
// 3:00.
constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr char kUtcMinusFive[] = "<-05>5";

// Changing TZ alone may not reach the C library's cached zone data; tzset makes it read the
// variable again.
void SetTimeZone(const QByteArray &rule) {
    qputenv("TZ", rule);
    tzset();
}

} // namespace

class TestValueConversions final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, so a zone set by one row can't
    // leak into the next.
    void cleanup() { SetTimeZone(kUtcPlusOne); }

    void unixTimeToText_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty is epoch") << QByteArray(kUtcPlusOne) << QString() << u"1/1/70 1:00 AM"_s;
        QTest::addRow("zero") << QByteArray(kUtcPlusOne) << u"0"_s << u"1/1/70 1:00 AM"_s;
        QTest::addRow("not a number") << QByteArray(kUtcPlusOne) << u"12x"_s << u"1/1/70 1:00 AM"_s;
        // 2147483648 is 2^31, one more than a signed 32-bit value holds, and gives the epoch text
        // like any unreadable number. The next row is the last value that converts.
        QTest::addRow("beyond 32 bits") << QByteArray(kUtcPlusOne) << u"2147483648"_s << u"1/1/70 1:00 AM"_s;
        QTest::addRow("largest 32-bit") << QByteArray(kUtcPlusOne) << u"2147483647"_s << u"1/19/38 4:14 AM"_s;
        // 1246316400 is 23:00 UTC on 29 June, which is 0:00 on 30 June at UTC+1; the time part is
        // dropped only when local time is exactly midnight.
        QTest::addRow("local midnight shows date alone") << QByteArray(kUtcPlusOne) << u"1246316400"_s << u"6/30/09"_s;
        QTest::addRow("negative onto local midnight") << QByteArray(kUtcPlusOne) << u"-3600"_s << u"1/1/70"_s;
        // Five seconds past midnight. The text has no seconds, yet the time must stay, so the
        // midnight test has to look at seconds too.
        QTest::addRow("seconds past midnight keep the time")
            << QByteArray(kUtcPlusOne) << u"1246316405"_s << u"6/30/09 12:00 AM"_s;
        QTest::addRow("afternoon") << QByteArray(kUtcPlusOne) << u"1246368600"_s << u"6/30/09 2:30 PM"_s;
        QTest::addRow("winter without daylight saving")
            << QByteArray(kCentralEurope) << u"1230768000"_s << u"1/1/09 1:00 AM"_s;
        QTest::addRow("summer with daylight saving")
            << QByteArray(kCentralEurope) << u"1246320000"_s << u"6/30/09 2:00 AM"_s;
        QTest::addRow("summer local midnight") << QByteArray(kCentralEurope) << u"1246312800"_s << u"6/30/09"_s;
        // 1238288400 is 1:00 UTC on 29 March 2009, when clocks jump from 2:00 to 3:00. One second
        // earlier is still UTC+1 and reads 1:59; the next row is UTC+2 and reads 3:00.
        QTest::addRow("last second before the change")
            << QByteArray(kCentralEurope) << u"1238288399"_s << u"3/29/09 1:59 AM"_s;
        QTest::addRow("first second after the change")
            << QByteArray(kCentralEurope) << u"1238288400"_s << u"3/29/09 3:00 AM"_s;
        QTest::addRow("west of Greenwich epoch") << QByteArray(kUtcMinusFive) << QString() << u"12/31/69 7:00 PM"_s;
    }
    void unixTimeToText() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, seconds);
        QFETCH(QString, expected);
        SetTimeZone(zone);
        QCOMPARE(UnixTimeToText(seconds), expected);
    }

    // The first comparison relies on the default UTC+1. The later ones switch the zone within the
    // same run, so a text remembered from the first call would fail.
    void epochZeroText() {
        QCOMPARE(EpochZeroText(), u"1/1/70 1:00 AM"_s);
        SetTimeZone(kUtcMinusFive);
        QCOMPARE(EpochZeroText(), UnixTimeToText(u"0"_s));
        QCOMPARE(EpochZeroText(), u"12/31/69 7:00 PM"_s);
    }

    void dateTextToUnixTime_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        // Text that can't be read as a date gives this value: -2209161600 + 4294967296 =
        // 2085805696.
        const qint32 dayZero = 2085805696; // 1899-12-30, low 32 bits of -2209161600
        QTest::addRow("epoch") << QByteArray(kUtcPlusOne) << u"1/1/70"_s << 0;
        // Here 09 means 2009. The result is midnight UTC although the zone is UTC+1: dates are
        // read without a zone shift, unlike the local time that UnixTimeToText shows.
        QTest::addRow("two-digit year in this century") << QByteArray(kUtcPlusOne) << u"6/30/09"_s << 1246320000;
        QTest::addRow("no time-zone change") << QByteArray(kCentralEurope) << u"6/30/09"_s << 1246320000;
        QTest::addRow("day before epoch") << QByteArray(kUtcPlusOne) << u"12/31/69"_s << -86400;
        QTest::addRow("last day in 32 bits") << QByteArray(kUtcPlusOne) << u"1/19/38"_s << 2147472000;
        // One day after the row above: 2147472000 + 86400 = 2147558400, which wraps to -2147408896
        // when 2^32 is taken off.
        QTest::addRow("low 32 bits past 2038") << QByteArray(kUtcPlusOne) << u"1/20/38"_s << -2147408896;
        // 68 is still read as 2068: 3108240000 seconds, less 2^32, is -1186727296. Read as 1968 it
        // would be -47520000.
        QTest::addRow("last year of the window") << QByteArray(kUtcPlusOne) << u"6/30/68"_s << -1186727296;
        QTest::addRow("empty") << QByteArray(kUtcPlusOne) << QString() << dayZero;
        QTest::addRow("date and time fail") << QByteArray(kUtcPlusOne) << u"6/30/09 2:00 AM"_s << dayZero;
        QTest::addRow("not a date") << QByteArray(kUtcPlusOne) << u"13/45/09"_s << dayZero;
    }
    void dateTextToUnixTime() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        SetTimeZone(zone);
        QCOMPARE(DateTextToUnixTime(text), expected);
    }

    // Needs UTC. The writer uses local time and the reader ignores the zone, so only here does
    // 1246320000 become the bare date 6/30/09 and come back unchanged. At UTC+1 the text would
    // hold 1:00 AM, which the reader rejects.
    void midnightTextReadsBack() {
        SetTimeZone("UTC0");
        QCOMPARE(DateTextToUnixTime(UnixTimeToText(u"1246320000"_s)), 1246320000);
    }

    void secondsToTimeText_data() {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::addRow("zero") << u"0"_s << u"00:00:00"_s;
        QTest::addRow("empty") << QString() << u"00:00:00"_s;
        QTest::addRow("not a number") << u"1h"_s << u"00:00:00"_s;
        QTest::addRow("hour minutes seconds") << u"3725"_s << u"01:02:05"_s;
        QTest::addRow("last second of a day") << u"86399"_s << u"23:59:59"_s;
        QTest::addRow("days as hours") << u"360000"_s << u"100:00:00"_s;
        // 2^33 seconds: 2386092 hours take 8589931200, and the 3392 left are 56 minutes and 32
        // seconds. A 32-bit count would lose this.
        QTest::addRow("beyond 32 bits") << u"8589934592"_s << u"2386092:56:32"_s;
        // Each field carries its own sign, as truncating division gives it: -3725 is -1 hour, -2
        // minutes and -5 seconds.
        QTest::addRow("negative") << u"-3725"_s << u"-01:-02:-05"_s;
    }
    void secondsToTimeText() {
        QFETCH(QString, seconds);
        QFETCH(QString, expected);
        QCOMPARE(SecondsToTimeText(seconds), expected);
    }

    void timeTextToSeconds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::addRow("three fields") << u"01:02:05"_s << qint64{3725};
        QTest::addRow("long hours") << u"100:00:00"_s << qint64{360000};
        // Anything but exactly three fields gives 0, not a partial sum.
        QTest::addRow("two fields") << u"5:7"_s << qint64{0};
        QTest::addRow("four fields") << u"1:2:3:4"_s << qint64{0};
        QTest::addRow("empty") << QString() << qint64{0};
        QTest::addRow("blanks around delimiters") << u" 1 : 2\t:3 "_s << qint64{3723};
        QTest::addRow("blanks alone split") << u"1 2\r\n3"_s << qint64{3723};
        // Two delimiters in a row enclose an empty field, which counts as 0 but still holds its
        // place: 3600 + 0 + 3.
        QTest::addRow("empty field between delimiters") << u"1::3"_s << qint64{3603};
        QTest::addRow("trailing delimiter") << u"1:2:"_s << qint64{3720};
        QTest::addRow("quoted field") << u"\"1\":\"2\":3"_s << qint64{3723};
        // A bad field counts as 0 and the others still add up, unlike a wrong number of fields,
        // which zeroes the whole result.
        QTest::addRow("field not a number") << u"1:x:3"_s << qint64{3603};
        QTest::addRow("negative fields") << u"-01:-02:-05"_s << qint64{-3725};
        QTest::addRow("no overflow") << u"999999999:0:0"_s << qint64{3599999996400};
    }
    void timeTextToSeconds() {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(TimeTextToSeconds(text), expected);
    }

    // Writer and reader must agree on hours above 99 and on signed fields: -3725 goes out as
    // -01:-02:-05 and is summed back to -3725.
    void durationRoundTrip() {
        for (const qint64 seconds : {qint64{0}, qint64{59}, qint64{3725}, qint64{360000}, qint64{-3725}})
            QCOMPARE(TimeTextToSeconds(SecondsToTimeText(QString::number(seconds))), seconds);
    }
};

int main(int argc, char *argv[]) {
    // The conversions follow the system locale and time zone; fix both before Qt reads them.
    qputenv("LC_ALL", "en_US.UTF-8");
    SetTimeZone(kUtcPlusOne);
    QCoreApplication app(argc, argv);
    // Test mode points the standard locations at separate test folders, away from the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    TestValueConversions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_valueconversions.moc"
