#pragma once

#include <QString>

#include <functional>

/// The value conversions the display code needs, bound once at start-up to the stats client's conversions.
struct ValueFormats {
    /// Seconds since 1970 as text → local date (and time unless midnight) in the system's short formats.
    std::function<QString(const QString &)> unixTimeToText;
    /// A short date text → seconds since 1970 (the value of 1899-12-30 when the text is not exactly a date).
    std::function<qint32(const QString &)> dateTextToUnixTime;
    /// Seconds as text → "hh:mm:ss", hours may have more digits.
    std::function<QString(const QString &)> secondsToTimeText;
    /// "hh:mm:ss" → seconds; 0 unless there are exactly three parts.
    std::function<int(const QString &)> timeTextToSeconds;
    /// `unixTimeToText` of the empty text, computed once: how a date of 0 looks.
    QString epochZeroText;
};
