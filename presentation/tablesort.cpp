#include "presentation/tablesort.h"

#include "presentation/valueformats.h"

#include <QLocale>
#include <QtNumeric>

namespace {

int Sign(double difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// The position of a row kind at the bottom of a table.
int SummaryRank(TableRowKind kind) {
    switch (kind) {
    case TableRowKind::Entity:
        return 0;
    case TableRowKind::Totals:
        return 1;
    case TableRowKind::Average:
        return 2;
    }
    return 0;
}

// A raw value as a number: a number in either notation, or a ratio "a:b" as a ÷ b (1 when b is 0).
std::optional<double> RawNumber(const QString &text) {
    if (const std::optional<double> number = TableNumber(text))
        return number;
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    const std::optional<double> above = TableNumber(text.left(colon));
    const std::optional<double> below = TableNumber(text.mid(colon + 1));
    if (!above || !below)
        return std::nullopt;
    return *below == 0 ? 1.0 : *above / *below;
}

int CompareLowerCase(const QString &a, const QString &b) {
    const int order = a.toLower().compare(b.toLower());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Ascending comparison of two texts of a column kind.
int CompareTexts(const QString &a, const QString &b, ColumnKind kind, const ValueFormats &formats) {
    switch (kind) {
    case ColumnKind::Text:
        return CompareLowerCase(a, b);
    case ColumnKind::Value: {
        const std::optional<double> x = RawNumber(a);
        const std::optional<double> y = RawNumber(b);
        if (x && y)
            return Sign(*x - *y);
        if (x || y)
            return x ? -1 : 1;
        return CompareLowerCase(a, b);
    }
    case ColumnKind::Duration:
        return Sign(static_cast<double>(formats.timeTextToSeconds(a)) - formats.timeTextToSeconds(b));
    case ColumnKind::Date:
        return Sign(static_cast<double>(formats.dateTextToUnixTime(a)) - formats.dateTextToUnixTime(b));
    case ColumnKind::Number:
    case ColumnKind::Percentage:
        return Sign(TableNumber(a).value_or(0) - TableNumber(b).value_or(0));
    }
    return 0;
}

} // namespace

int NextSortDirection(int direction) {
    return direction == 1 ? -1 : 1;
}

int CompareTableRows(const SortKey &a, const SortKey &b, ColumnKind kind, int direction, const ValueFormats &formats) {
    if (a.kind != TableRowKind::Entity || b.kind != TableRowKind::Entity)
        return Sign(SummaryRank(a.kind) - SummaryRank(b.kind));
    const int ascending = CompareTexts(a.text, b.text, kind, formats);
    return direction < 0 ? -ascending : ascending;
}

std::optional<double> TableNumber(const QString &text) {
    const QString trimmed = text.trimmed();
    // The service's notation first: the system's would read its "1.500" as fifteen hundred in some languages.
    bool ok = false;
    double value = trimmed.toDouble(&ok);
    if (!ok)
        value = QLocale::system().toDouble(trimmed, &ok);
    if (ok && qIsFinite(value))
        return value;
    return std::nullopt;
}
