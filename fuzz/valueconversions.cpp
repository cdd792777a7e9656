// Conversions between the service's raw values and the texts the window shows.
// Input: a value as UTF-8 text.

#include "stats/valueconversions.h"
#include "fuzz/fuzzcheck.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString text = QString::fromUtf8(QByteArrayView(data, qsizetype(size)));

    // Durations: hours:minutes:seconds, read back to the same count wherever the hours fit the reader's 32 bits.
    static const QRegularExpression timeText(u"^-?\\d{2,}:-?\\d{2}:-?\\d{2}$"_s);
    const QString duration = SecondsToTimeText(text);
    if (!timeText.match(duration).hasMatch())
        PropertyBroken("a duration is hours:minutes:seconds", Shown(text) + u" -> "_s + Shown(duration));
    bool isNumber = false;
    const qint64 seconds = text.toLongLong(&isNumber);
    if (!isNumber) {
        Check(duration == u"00:00:00"_s, "a duration that is no number is zero");
    } else if (seconds / 3600 <= std::numeric_limits<int>::max() && seconds / 3600 >= std::numeric_limits<int>::min()) {
        if (TimeTextToSeconds(duration) != seconds)
            PropertyBroken("a duration reads back", Shown(text) + u" -> "_s + duration);
    }
    (void)TimeTextToSeconds(text);

    // Dates: any value gives a text; one that is no 32-bit number stands for 1970-01-01.
    const QString date = UnixTimeToText(text);
    Check(!date.isEmpty(), "a date has a text");
    bool isInt = false;
    (void)text.toInt(&isInt);
    if (!isInt)
        Check(date == EpochZeroText(), "a date that is no number is the epoch's");
    (void)DateTextToUnixTime(text);

    // A day written in the short date format reads back as its midnight, within the years a two-digit year
    // format can name.
    if (size >= 2) {
        const int offset = (int(data[0]) << 8 | int(data[1])) % 36500;
        const QDate day = QDate(1969, 1, 1).addDays(offset);
        const QString dayText = QLocale::system().toString(day, QLocale::ShortFormat);
        const qint64 exact = (day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400;
        const auto expected = static_cast<qint32>(static_cast<quint32>(exact & 0xFFFFFFFF));
        if (DateTextToUnixTime(dayText) != expected)
            PropertyBroken("a short date reads back as its day", dayText);
    }
    return 0;
}
