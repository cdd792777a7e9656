#pragma once

#include <QString>

#include <optional>

struct ValueFormats;

// Sorting of the statistics tables (and of any later list that sorts by column kind): rows compare by the text of
// the sorted column, read by the column's kind; the totals and average rows stay at the bottom in either direction.

/// How a column's texts compare (and draw). The values are the columns' design-time tags.
enum class ColumnKind {
    Number = 0,     ///< floating-point numbers; a text that is not one reads as 0
    Text = 1,       ///< whole texts, lower-cased
    Date = 2,       ///< short date texts, back to seconds since 1970
    Duration = 3,   ///< "hh:mm:ss", back to seconds
    Percentage = 4, ///< numbers, drawn followed by " %"
    Value = 5,      ///< a service's raw values: numbers (a ratio "a:b" as a ÷ b) by value, before any other text
};

/// What a row is to the sort: an entity row, or one of the two summary rows that close a table.
enum class TableRowKind { Entity, Totals, Average };

/// A row as the sort sees it: its kind and the text of the sorted column as shown (no marker).
struct SortKey {
    TableRowKind kind = TableRowKind::Entity;
    QString text;
};

/// The direction after a header click: ascending (1) unless the list was sorted ascending, then descending (-1).
/// A list starts at -1, so its first click sorts ascending.
int NextSortDirection(int direction);

/// Compares two rows for a column of `kind` sorted in `direction` (1 ascending, -1 descending): negative when `a`
/// goes first, positive when `b` does, 0 when they are equal. Entity rows come before the totals row, which comes
/// before the average row, whatever the direction.
int CompareTableRows(const SortKey &a, const SortKey &b, ColumnKind kind, int direction, const ValueFormats &formats);

/// A number as a table shows it: in the system's notation or in the service's ("1,50" and "1.50" alike); nothing
/// when the text is not a number.
std::optional<double> TableNumber(const QString &text);
