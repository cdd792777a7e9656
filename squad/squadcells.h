#pragma once

#include <QImage>
#include <QLocale>
#include <QString>

class TextLookup;
struct ValueFormats;

// What the squad scoreboard shows for a row name and for a member's raw value.

/// What a scoreboard row holds, from its flattened name.
enum class SquadRowKind {
    Stat,       ///< a stat key, "error", or any name that is no award or unlock
    Unlock,     ///< an unlock ("a1" ... "e55"): "on" or "off"
    BadgeLevel, ///< a badge's level element ("a031105"): 1, 2 or 3
    AwardDate,  ///< a medal, a ribbon or a badge level's date ("b051902", "a031105_2"): seconds since 1970
};

struct SquadRowView {
    SquadRowKind kind = SquadRowKind::Stat;
    /// The row's caption in column 0.
    QString label;
};

/// The kind and caption of the row of a flattened name.
SquadRowView SquadRow(const QString &name, const TextLookup &text);

/// What a cell is read with: the texts, the date and duration conversions, the decimal separator.
struct SquadCellContext {
    const TextLookup &text;
    const ValueFormats &formats;
    QLocale locale = QLocale::system();
};

/// A member's cell as drawn: a picture when there is one (rank insignia, country flag), else the text; nothing
/// for an empty text.
struct SquadCellView {
    QString text;
    QImage picture;
};

/// The cell of a member's raw value in the row of `name` (of kind `kind`, as SquadRow gives it).
SquadCellView SquadCell(const QString &name, SquadRowKind kind, const QString &value, const SquadCellContext &context);
