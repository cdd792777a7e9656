#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct StatsServiceConfig;

// One stats document ready to be kept in the history database: whose it is, when, its text and its values.

/// A snapshot of one player: the player is the (service, pid) pair, the time is UTC seconds since 1970.
struct HistorySnapshot {
    QString service;
    QString pid;
    QString nickname;
    qint64 time = 0;
    /// The document text as it was fetched or saved.
    QString text;
    /// The flattened values, only the first line of each name (letter case ignored), in document order.
    QList<std::pair<QString, QString>> values;
};

/// The snapshot of a stats document's text; nullopt, with the reason in `error` when given, when the text is not
/// well-formed XML or names no player (no infos/pid).
std::optional<HistorySnapshot> MakeHistorySnapshot(const QString &service, qint64 time, const QString &text,
                                                   QString *error = nullptr);

/// How the history names a stats service: a built-in service's name when the base URL is one of theirs, else the
/// base URL itself.
QString HistoryServiceName(const StatsServiceConfig &config);

/// The time a saved stats file stands for: the one in its automatic-save name NICK_YYYY-MM-DD_HH-MM-SS.xml (local
/// time), else its modification time. UTC seconds.
qint64 StatsFileTime(const QString &path);

/// "2026-01-01T00:00:00Z".
QString HistoryTimeText(qint64 time);
/// Reads "2026-01-01T00:00:00Z" (UTC) or a date "2026-01-01"; a date stands for its first second, or for its last
/// one when `endOfDay`.
std::optional<qint64> ParseHistoryTime(const QString &text, bool endOfDay = false);

/// history.sqlite in the user's data folder of the program (the same for the window and the command line).
QString DefaultHistoryFile();
