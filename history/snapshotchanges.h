#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class StatsDocument;
class TextLookup;

/// What changed from one snapshot of a player to a later one.
struct SnapshotChanges {
    qint64 points = 0;
    qint64 kills = 0;
    qint64 deaths = 0;
    qint64 seconds = 0;
    int rankBefore = 0;
    int rankAfter = 0;
    /// Awards earned since: a badge as its id, "_" and the level reached; a medal or ribbon as its id.
    QStringList awards;
    /// Unlock ids that went from off to on.
    QStringList unlocks;

    bool Promoted() const { return rankAfter > rankBefore; }
    bool IsEmpty() const {
        return points == 0 && kills == 0 && deaths == 0 && seconds == 0 && rankAfter == rankBefore &&
               awards.isEmpty() && unlocks.isEmpty();
    }
};

/// The changes from `before` to `after`: the differences of the score, kills, deaths and time played (infos scor,
/// kill, deth, time), the rank (rank section, else infos), badge levels reached, medals awarded again or for the
/// first time, ribbons and unlocks.
SnapshotChanges CompareSnapshots(const StatsDocument &before, const StatsDocument &after);

/// The changes told in words, one line each: "Points: +1,234", the promotion with the rank's name, each award and
/// unlock by its name; none when nothing changed.
QStringList SnapshotChangesText(const SnapshotChanges &changes, const TextLookup &text,
                                const QLocale &locale = QLocale::system());
