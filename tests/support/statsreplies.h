#pragma once

#include <QByteArray>
#include <QString>

class CannedHttpServer;

// Realistic replies of the stats service, as the real services write them (an "O" line, header and data
// lines, a "$" line with the length), for tests and benchmarks. Every infos, award and unlock kind is filled.
namespace StatsReplies {

/// Request 1: about 220 columns, with the player's `nick`.
QByteArray PlayerInfo(const QString &pid, const QString &nick);
/// Request 2: the map columns of 20 maps, with `pid` and `nick`.
QByteArray MapInfo(const QString &pid, const QString &nick);
/// Request 3: badges at several levels, medals with and without a first date, ribbons.
QByteArray Awards(const QString &pid, const QString &nick);
/// Request 4 (and 7): the player line, then the fourteen unlocks, every other one locked.
QByteArray Unlocks(const QString &pid, const QString &nick);
QByteArray LeaderBoard(const QString &pid, const QString &nick);
QByteArray Rank();
/// Request 8: one line per "pid=nick" entry.
QByteArray Search(const QStringList &entries);
/// The service's "no player has this PID".
QByteArray Error107();
/// An error reply as the open-source PHP server writes it: "E" (with the code when not empty), then its time and
/// message under the header "asof", "err" ("Stats Database Offline", "Player Not Found!", "Invalid Syntax!").
QByteArray ErrorReply(const QString &code, const QString &message);
/// Lines joined with LF, an "O" line first and the "$" length line last.
QByteArray Wrap(const QStringList &lines);

/// Serves requests 1 to 7 for one player, whatever PID or nickname is asked.
void ServePlayer(CannedHttpServer &server, const QString &pid, const QString &nick);

} // namespace StatsReplies
