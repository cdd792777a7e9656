#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class TextLookup;

// The stat field catalogue: which localization key names a stat key (or the four-character prefix of an indexed
// key such as "wtm-"), and which display type it has.

/// The 84 lines "stat key=label key", in catalogue order.
const QStringList &StatLabels();

/// The 54 lines "stat key=type letter", in catalogue order.
const QStringList &StatTypes();

/// Label key of a stat key or prefix, letter case ignored; empty when the catalogue has none.
QString StatLabel(const QString &key);

/// Type letter ("I", "T", "F", "D" or "%") of a stat key or prefix, letter case ignored; empty when it has none.
QString StatType(const QString &key);

/// Type letter of a stat key by its first four characters, so "wac-3" answers for "wac-".
QString StatTypeLetter(const QString &statKey);

/// True when a stat key's value is a duration in whole seconds: type letter "T", or a key such as the
/// leaderboard's "totaltime" that the catalogue gives no type letter.
bool IsDurationKey(const QString &statKey);

/// Colour of a stat key's type letter (first four characters): cream for counts, dates and untyped keys, lime
/// for durations, aqua for fractions, red for percentages.
QColor TypeColour(const QString &statKey);

/// Readable name of a stat key for charts, exports and the squad scoreboard. Indexed keys read as the entity's
/// name, " - " and the measure; a name that the catalogue lacked turns into the stat key, " - " and the measure.
/// A key whose label no text catalogue holds ("tgte", "pid"), or that is neither listed nor indexed ("n"), reads
/// as the built-in English name of the key ("STATNAME_" + key); empty text when there is none.
QString StatDisplayName(const QString &statKey, const TextLookup &text);
