#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The made-up players that the sample stats service serves, read from small text files.

struct SampleAward {
    QString id;
    QString level;
    QString when;
    QString first;
};

struct SamplePlayer {
    QString pid;
    QString nick;
    /// Every key of the player-information replies (pid and nick included) with its value, in file order.
    QList<std::pair<QString, QString>> stats;
    QList<SampleAward> awards;
    QString unlocksEnlisted;
    QString unlocksOfficer;
    /// Unlock id and state ("s" unlocked, "n" not yet).
    QList<std::pair<QString, QString>> unlocks;
    QString leaderboardPosition;
    QString countryCode;
    QString rankChange;
    QString rankDecrease;
    /// Not 0: no player has this PID. The player information requests answer an "E" line with this code (BF2Hub's
    /// 998), every other request error 107, and nobody is found under a nickname.
    int unknownPidCode = 0;
    /// The awards reply is "O" and the "$" line alone, as BF2Hub answers for an account that never played.
    bool bareAwards = false;
    /// Not empty: the requests of `offlineParts` for this player are answered as a server whose database is down
    /// answers them: "E", then "asof" and "err" with this message ("Stats Database Offline").
    QString offlineMessage;
    /// The kinds of information so answered ("infos", "awards", "unlocks", "leaderboard", "rank"); empty: all of
    /// them, the lookups by nickname included.
    QStringList offlineParts;

    /// The value of a stat key, or empty text when the player has none.
    QString Stat(const QString &key) const;
    /// True when the file gives the key, even with an empty value.
    bool HasStat(const QString &key) const;
};

/// Reads a player file. Lines are blank, comments ("#") or belong to a section:
/// [player] "key = value" lines (pid and nick required); [awards] rows "id level when first";
/// [unlocks] "enlisted", "officer" and "id = state"; [leaderboard] "n" and "countrycode"; [rank] "chng" and
/// "decr"; [service] "error = code" (no such player, see `unknownPidCode`; nick is then not needed),
/// "awards = bare" (see `bareAwards`), "offline = message" and "offlineparts = kind kind..." (see
/// `offlineMessage`; nick is not needed when every part is offline); any other section is a table of indexed keys whose
/// first row is "index" and the key prefixes ("index atm- awn-"), each further row an index and one value per prefix.
/// A value written as an ISO 8601 UTC date-time (2006-01-22T18:40:31Z) becomes seconds since 1970; nick is
/// taken as written. A "key = value" value in double quotes is taken without them, so "" gives an empty value
/// that is sent empty. On a malformed file returns nothing and sets the error to the line and the reason.
std::optional<SamplePlayer> ParseSamplePlayer(const QString &text, QString *error = nullptr);

/// The players built into the program, in PID order.
QList<SamplePlayer> BuiltInSamplePlayers();
