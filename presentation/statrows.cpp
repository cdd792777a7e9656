/*
 * Turns raw stat values into list rows and decides how such a row is drawn and read aloud.
 * DocumentStatValues and DocumentStatKeys wrap a document in reader functions; StatRowBuilder
 * pulls values through them, converts them by a RowValueRule and appends rows to the caller's
 * list. GreatestRow later works on those finished rows, reading their displayed texts back into
 * numbers. The document, the text lookup and the formats are held by reference, so they must
 * outlive the builder.
 */
#include "presentation/statrows.h"

#include "gamedata/textlookup.h"
#include "presentation/statformat.h"
#include "presentation/valueformats.h"
#include "stats/statsdocument.h"

#include <QHash>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Stands for "no readable value" in GreatestRow. The comparison there is strict, so a candidate
// that reads as this number can't win.
constexpr int kNoValue = -std::numeric_limits<int>::max();

// The value part of a "countrycode=…" entry; nothing when the text is no such entry.
std::optional<QString> CountryCodeEntry(const QString &value) {
    // "countrycode=" yields an empty text, which is not the same as nullopt: DrawsPercentage still
    // takes it for an entry, while CountryFlagCode passes over it.
    const qsizetype equals = value.indexOf(u'=');
    if (equals < 0 || value.left(equals).compare(u"countrycode", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return value.mid(equals + 1);
}

} // namespace

StatValueReader DocumentStatValues(const StatsDocument &document) {
    // Shared ownership, because copying a std::function copies its captures: copies of the reader
    // then use one index instead of duplicating it.
    auto infos = std::make_shared<QHash<QString, QString>>();
    const QDomElement values = document.Section(piInfos);
    // The first element of a name is the one GetStatValue finds.
    for (QDomElement child = values.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (!infos->contains(name))
            infos->insert(name, child.text());
    }
    return [&document, infos](int section, const QString &key) {
        // Section 0 comes from the index as it was built; the other sections are read from the
        // document at each call.
        return section == piInfos ? infos->value(key) : GetStatValue(document, section, key);
    };
}

StatKeysReader DocumentStatKeys(const StatsDocument &document) {
    return [&document](int section) {
        QStringList keys;
        const QDomElement values = document.Section(static_cast<TPlayersInfosKind>(section));
        for (QDomElement child = values.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            keys.append(child.tagName());
        return keys;
    };
}

StatRowBuilder::StatRowBuilder(const TextLookup &text, const ValueFormats &formats, StatValueReader statValue,
                               StatKeysReader statKeys)
    : m_text(text)
    , m_formats(formats)
    , m_statValue(std::move(statValue))
    , m_statKeys(std::move(statKeys)) {}

QStringList StatRowBuilder::StatKeys(int section) const {
    // Calling an empty std::function throws, hence the test; StatValue does the same for its
    // reader.
    return m_statKeys ? m_statKeys(section) : QStringList();
}

qsizetype StatRowBuilder::AddStatRow(StatRowList &rows, const QString &labelKey, const QString &value, RowDataPtr data,
                                     int icon, const RowValueRule &rule) const {
    StatRow row;
    row.caption = m_text.LocalizedTextCapitalized(labelKey);
    row.icon = icon;
    row.data = std::move(data);

    QString shown;
    switch (rule.kind) {
    case RowValueKind::Localized:
        shown = m_text.LocalizedText(rule.prefix + value);
        break;
    case RowValueKind::Date:
        shown = m_formats.unixTimeToText(value);
        break;
    case RowValueKind::Duration:
        shown = DurationText(value, m_formats);
        break;
    case RowValueKind::Plain:
        shown = value;
        break;
    }
    // Runs after the conversion, so the pattern has to match the displayed text, not the raw
    // value.
    if (!rule.oldPattern.isEmpty())
        shown.replace(rule.oldPattern, rule.newPattern, Qt::CaseInsensitive);
    row.values.append(shown);

    rows.append(std::move(row));
    // The index stays valid while the caller only appends; PlayerStatsRows and CombatRows collect
    // such indexes and add shares through them later.
    return rows.size() - 1;
}

qsizetype StatRowBuilder::AddDocumentStatRow(StatRowList &rows, int section, const QString &labelKey,
                                             const QString &statKey, RowDataPtr data, int icon,
                                             const RowValueRule &rule) const {
    return AddStatRow(rows, labelKey, StatValue(section, statKey), std::move(data), icon, rule);
}

QString StatRowBuilder::StatValue(int section, const QString &key) const {
    return m_statValue ? m_statValue(section, key) : QString();
}

qsizetype GreatestRow(const StatRowList &rows, const QList<qsizetype> &candidates, RowValueKind kind,
                      const ValueFormats &formats) {
    // Values are parsed from the text the row shows, so kind must match the rule that wrote it.
    // With 12, 30 and 30 the second candidate wins, because the later 30 is not greater than best.
    qint64 best = kNoValue;
    qsizetype bestRow = -1;
    for (const qsizetype index : candidates) {
        if (index < 0 || index >= rows.size() || rows.at(index).values.isEmpty())
            continue;
        const QString &value = rows.at(index).values.constFirst();
        qint64 read = kNoValue;
        switch (kind) {
        case RowValueKind::Date:
            read = formats.dateTextToUnixTime(value);
            break;
        case RowValueKind::Duration:
            read = formats.timeTextToSeconds(value);
            break;
        case RowValueKind::Plain:
        case RowValueKind::Localized:
            read = WholeNumber(value).value_or(kNoValue);
            break;
        }
        if (read > best) {
            best = read;
            bestRow = index;
        }
    }
    return bestRow;
}

QColor CaptionColour(const TRowData *data, const QColor &listTextColour) {
    if (!data)
        return listTextColour;
    // An invalid colour means none was set on the row data, which differs from having no row data
    // at all.
    return data->Font.colour.isValid() ? data->Font.colour : QColor(210, 210, 210);
}

bool CaptionBold(const TRowData *data) {
    return data && data->Font.bold;
}

bool DrawsPercentage(const StatRow &row, const QString &listName) {
    if (row.values.size() < 2 || listName == u"lvBFHQ_2_opponent" || listName == u"lvBFHQ_2_victim")
        return false;
    for (const QString &value : row.values) {
        if (CountryCodeEntry(value))
            return false;
    }
    return true;
}

QString PercentageText(const StatRow &row) {
    // Meant for rows that passed DrawsPercentage; without a second value, value(1) is empty and
    // the text would be " %".
    return row.values.value(1) + u" %"_s;
}

QString CountryFlagCode(const StatRow &row) {
    for (const QString &value : row.values) {
        // An entry with an empty code doesn't end the search, so a later value can still name the
        // flag.
        if (const std::optional<QString> code = CountryCodeEntry(value); code && !code->isEmpty())
            return *code;
    }
    return {};
}

QStringList PaintedTexts(const StatRow &row, const QString &listName) {
    QStringList texts{row.caption};
    if (!row.values.isEmpty())
        texts << row.values.constFirst();
    if (DrawsPercentage(row, listName))
        texts << PercentageText(row);
    return texts;
}

QString AccessibleText(const QStringList &paintedTexts) {
    QStringList read;
    for (const QString &text : paintedTexts) {
        if (!text.trimmed().isEmpty())
            read << text;
    }
    return read.join(u", "_s);
}

QString EmphasisText(const TRowData *data) {
    if (!data)
        return {};
    QStringList told;
    if (data->Font.bold)
        told << u"highest"_s;
    // The match is exact: these are the aqua and red that CombatRows gives its ratio row, and
    // another shade would be left untold.
    if (data->Font.colour == QColor(0, 255, 255))
        told << u"favourable"_s;
    else if (data->Font.colour == QColor(255, 0, 0))
        told << u"unfavourable"_s;
    return told.join(u", "_s);
}
