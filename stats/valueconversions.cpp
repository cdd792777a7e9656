#include "stats/valueconversions.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// 1899-12-30, the day that a date text which cannot be read stands for.
constexpr qint64 kDayZeroJulian = 2415019;

// Parts of a time text, cut the way the old list splitter cut them with ":" as delimiter: every character of code 1
// to 32 also separates and runs of them count once, leading ones are skipped, a part opening with a double quote
// runs to its closing quote (a doubled quote standing for one), and two delimiters in a row enclose an empty part.
// Time texts written before still read back the same way.
QStringList SplitTimeText(QStringView text) {
    const auto isBlank = [](QChar c) {
        return c.unicode() >= 1 && c.unicode() <= 32;
    };
    QStringList parts;
    qsizetype i = 0;
    const qsizetype size = text.size();
    const auto skipBlanks = [&] {
        while (i < size && isBlank(text.at(i)))
            ++i;
    };
    skipBlanks();
    while (i < size) {
        QString part;
        if (text.at(i) == u'"') {
            ++i;
            while (i < size) {
                if (text.at(i) == u'"') {
                    if (i + 1 < size && text.at(i + 1) == u'"') {
                        part += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                part += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < size && !isBlank(text.at(i)) && text.at(i) != u':')
                ++i;
            part = text.mid(start, i - start).toString();
        }
        parts.append(part);
        skipBlanks();
        if (i < size && text.at(i) == u':') {
            ++i;
            skipBlanks();
            if (i == size)
                parts.append(QString());
        }
    }
    return parts;
}

// True when the format writes the year with two digits only, which Qt reads as 19xx.
bool HasTwoDigitYear(const QString &format) {
    qsizetype longest = 0;
    qsizetype run = 0;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        run = !quoted && c == u'y' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest == 2;
}

} // namespace

QString UnixTimeToText(const QString &seconds) {
    bool ok = false;
    qint32 value = seconds.toInt(&ok);
    if (!ok)
        value = 0;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(value, Qt::UTC).toLocalTime();
    const QLocale locale = QLocale::system();
    QString text = locale.toString(local.date(), QLocale::ShortFormat);
    if (local.time() != QTime(0, 0))
        text += u' ' + locale.toString(local.time(), QLocale::ShortFormat);
    return text;
}

qint32 DateTextToUnixTime(const QString &text) {
    const QLocale locale = QLocale::system();
    QDate date = locale.toDate(text, QLocale::ShortFormat);
    if (date.isValid() && date.year() < 1969 && HasTwoDigitYear(locale.dateFormat(QLocale::ShortFormat)))
        date = date.addYears(100);
    const qint64 days = date.isValid() ? date.toJulianDay() : kDayZeroJulian;
    const qint64 exact = (days - QDate(1970, 1, 1).toJulianDay()) * 86400;
    return static_cast<qint32>(static_cast<quint32>(exact & 0xFFFFFFFF));
}

QString SecondsToTimeText(const QString &seconds) {
    bool ok = false;
    qint64 value = seconds.toLongLong(&ok);
    if (!ok)
        value = 0;
    // Truncating division keeps a negative count readable back by TimeTextToSeconds.
    return QString::asprintf("%.2lld:%.2lld:%.2lld", value / 3600, value % 3600 / 60, value % 60);
}

qint64 TimeTextToSeconds(const QString &text) {
    // A NUL ends the text, as it did for the old string routines this mirrors.
    const QStringList parts = SplitTimeText(QStringView(text).left(text.indexOf(QChar(0))));
    if (parts.size() != 3)
        return 0;
    // toInt gives 0 for a field that is not a number.
    return qint64{parts[0].toInt()} * 3600 + qint64{parts[1].toInt()} * 60 + parts[2].toInt();
}

QString EpochZeroText() {
    return UnixTimeToText(QString());
}
