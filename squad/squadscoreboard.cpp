/*
 * Turns the members' flattened lines into a table keyed by value name, and that table into text.
 * The builder appends rows and keeps a temporary hash from lower-cased name to row index. Lookups
 * on a finished board have no such hash and walk the rows instead, so they suit occasional
 * questions rather than loops over all names.
 */
#include "squad/squadscoreboard.h"

#include "charts/chartquery.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

QString RowKey(const QString &name) {
    return name.toLower();
}

} // namespace

int SquadScoreboard::RowOf(const QString &name) const {
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.at(row).name.compare(name, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

QString SquadScoreboard::Value(const QString &name, int member) const {
    const int row = RowOf(name);
    return row < 0 ? QString() : rows.at(row).values.value(member);
}

SquadScoreboard BuildSquadScoreboard(const QList<QStringList> &flattened) {
    SquadScoreboard board;
    board.members = int(flattened.size());
    // A full player flattens into several hundred names: looked up by hash, not by walking the rows.
    QHash<QString, int> rowOf;
    for (int member = 0; member < board.members; ++member) {
        for (const QString &line : flattened.at(member)) {
            const qsizetype equals = line.indexOf(u'=');
            // Only the first "=" splits, so "a=b=c" gives the name "a" and the value "b=c"; a line
            // without one is a name with an empty value.
            const QString name = equals < 0 ? line : line.left(equals);
            const QString value = equals < 0 ? QString() : line.mid(equals + 1);
            auto found = rowOf.constFind(RowKey(name));
            int row = 0;
            if (found == rowOf.constEnd()) {
                row = int(board.rows.size());
                rowOf.insert(RowKey(name), row);
                // The row is created full width, so the write below is in range: with three
                // members, a name first met at the second starts as 0, 0, 0 and becomes 0, value,
                // 0.
                board.rows.append({name, QStringList(board.members, kSquadMissingValue.toString())});
            } else {
                row = *found;
            }
            board.rows[row].values[member] = value;
        }
    }
    return board;
}

QString SquadScoreboardCsv(const QStringList &nicknames, const SquadScoreboard &board) {
    const auto line = [](const QString &first, const QStringList &rest) {
        QString text = CsvField(first);
        for (const QString &field : rest)
            text += u',' + CsvField(field);
        return text + u'\n';
    };
    QString text = line(u"name"_s, nicknames);
    for (const SquadScoreRow &row : board.rows)
        text += line(row.name, row.values);
    return text;
}
