#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The squad scoreboard as data: one row per flattened value name, one cell per member.

/// Every cell starts as this until its member's document gives the row a value.
inline constexpr QStringView kSquadMissingValue = u"0";

struct SquadScoreRow {
    /// The flattened name: a stat key, an encoded award or unlock name, or "error".
    QString name;
    /// One raw value per member, in roster order.
    QStringList values;
};

struct SquadScoreboard {
    int members = 0;
    QList<SquadScoreRow> rows;

    /// Index of the row of a name, letter case ignored; -1 when there is none.
    int RowOf(const QString &name) const;
    /// A member's value of a row name; empty when there is no such row.
    QString Value(const QString &name, int member) const;
};

/// Builds the scoreboard from each member's FlattenStats lines ("name=value"), members in roster order. Rows come
/// in the order their names are first met, member by member; a name met again (letter case ignored) writes the
/// member's cell of the row it has, so the later of two values of one document wins.
SquadScoreboard BuildSquadScoreboard(const QList<QStringList> &flattened);

/// The scoreboard as comma-separated text: the line "name" and the nicknames, then one line per row with its
/// name and raw values, each field quoted as the chart export quotes its fields, every line ended by "\n".
QString SquadScoreboardCsv(const QStringList &nicknames, const SquadScoreboard &board);
