#pragma once

#include <QString>
#include <QtGlobal>

// Conversions between the raw values of the stats service (seconds since 1970, durations in seconds) and the
// texts the window shows. They follow the system locale's short formats and the system time zone.

/// Date and time of a value in seconds since 1970-01-01 UTC, read as a 32-bit decimal integer (anything else,
/// the empty text included, counts as 0), in local time: the short date format, then a blank and the short time
/// format unless the local time of day is exactly midnight.
QString UnixTimeToText(const QString &seconds);

/// Seconds since 1970 of a text in the short date format, taken as midnight with no time-zone change, in the low
/// 32 bits of the exact value. Text that is not exactly a date (a time part included) counts as 1899-12-30.
/// A two-digit year means 1969 to 2068.
qint32 DateTextToUnixTime(const QString &text);

/// A duration in seconds written hours:minutes:seconds with at least two digits each; the hours may run past 99.
/// Text that is not a decimal integer counts as 0.
QString SecondsToTimeText(const QString &seconds);

/// Seconds of a text of exactly three fields hours:minutes:seconds (blanks and control characters split too);
/// a field that is not a decimal integer counts as 0, any other number of fields gives 0.
qint64 TimeTextToSeconds(const QString &text);

/// The local text of 1970-01-01 00:00 UTC (UnixTimeToText of the empty text), which stands for a missing date.
QString EpochZeroText();
