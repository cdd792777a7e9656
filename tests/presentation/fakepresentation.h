/*
 * Stands in for the localization, value conversions and stats document that presentation code
 * reads, so its tests need no game files or window. A catalogue answers text lookups, a set of
 * functions converts dates and times, and a document hands out a reader over values stored by
 * section and key. Tests pass these to a row builder or straight to the calculation under test.
 */
#pragma once

#include "gamedata/textlookup.h"
#include "presentation/statrows.h"
#include "presentation/valueformats.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTimeZone>

#include <cmath>

// A localization catalogue held in memory: first match without regard to letter case, the key itself when
// missing, empty for an empty key.
class FakeCatalogue final : public TextLookup {
public:
    FakeCatalogue() = default;
    explicit FakeCatalogue(QList<QPair<QString, QString>> entries)
        : m_entries(std::move(entries)) {}

    QString LocalizedText(const QString &key) const override {
        if (key.isEmpty())
            return {};
        for (const auto &[entryKey, text] : m_entries) {
            if (entryKey.compare(key, Qt::CaseInsensitive) == 0)
                return text;
        }
        return key;
    }

    // Raises the first letter and lowers the rest, ASCII letters only: "GLOBAL SCORE" gives
    // "Global score", and a missing key such as BFHQ_lastbattle comes back as "Bfhq_lastbattle".
    QString LocalizedTextCapitalized(const QString &key) const override {
        QString text = LocalizedText(key);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (i == 0 && c >= u'a' && c <= u'z')
                text[i] = QChar(c - u'a' + u'A');
            else if (i > 0 && c >= u'A' && c <= u'Z')
                text[i] = QChar(c - u'A' + u'a');
        }
        return text;
    }

private:
    QList<QPair<QString, QString>> m_entries;
};

// Conversions with the documented behaviour in a fixed form: dates in UTC as "dd.MM.yyyy[ HH:mm:ss]".
inline ValueFormats FakeFormats() {
    using namespace Qt::StringLiterals;
    ValueFormats formats;
    formats.unixTimeToText = [](const QString &text) {
        bool ok = false;
        // Text that is no 32-bit number counts as 0, the epoch. 1136073600 gives "01.01.2006",
        // without a time because it falls on midnight.
        const qint32 seconds = text.toInt(&ok);
        const QDateTime when = QDateTime::fromSecsSinceEpoch(ok ? seconds : 0, QTimeZone::utc());
        QString shown = when.date().toString(u"dd.MM.yyyy"_s);
        if (when.time() != QTime(0, 0))
            shown += u' ' + when.time().toString(u"HH:mm:ss"_s);
        return shown;
    };
    formats.dateTextToUnixTime = [](const QString &text) {
        QDate date = QDate::fromString(text, u"dd.MM.yyyy"_s);
        if (!date.isValid())
            date = QDate(1899, 12, 30);
        const qint64 seconds = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
        // The fallback date lies 2209161600 seconds before 1970, too far for 32 bits, so it wraps
        // to 2085805696.
        return static_cast<qint32>(static_cast<quint32>(seconds));
    };
    formats.secondsToTimeText = [](const QString &text) {
        bool ok = false;
        int seconds = text.toInt(&ok);
        if (!ok)
            seconds = 0;
        return u"%1:%2:%3"_s.arg(seconds / 3600, 2, 10, QChar(u'0'))
            .arg(seconds % 3600 / 60, 2, 10, QChar(u'0'))
            .arg(seconds % 60, 2, 10, QChar(u'0'));
    };
    // Anything but three parts gives 0, and a part that is no number counts as 0.
    formats.timeTextToSeconds = [](const QString &text) {
        const QStringList parts = text.split(u':');
        if (parts.size() != 3)
            return 0;
        return parts.at(0).toInt() * 3600 + parts.at(1).toInt() * 60 + parts.at(2).toInt();
    };
    // Empty text parses as 0, which gives "01.01.1970". The converter has to be assigned before
    // this call.
    formats.epochZeroText = formats.unixTimeToText(QString());
    return formats;
}

// A stats document reduced to its values: (section, key) → text, empty when missing.
class FakeDocument {
public:
    void Set(int section, const QString &key, const QString &value) { m_values.insert({section, key}, value); }
    void Set(const QString &key, const QString &value) { Set(0, key, value); }

    StatValueReader Reader() const {
        // The reader points at this document, which must outlive it; values set later are seen
        // too.
        return [this](int section, const QString &key) {
            return m_values.value({section, key});
        };
    }

private:
    QHash<QPair<int, QString>, QString> m_values;
};
