#pragma once

#include "presentation/rowdata.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class StatsDocument;
class TextLookup;
struct ValueFormats;

/// Reads one stat value of the current stats document: section ordinal (0 infos … 4 rank) and key; empty when
/// missing.
using StatValueReader = std::function<QString(int section, const QString &key)>;

/// GetStatValue of the document, with the player's values (section 0, the one the lists and tables read hundreds
/// of times a fill) looked up in an index built once instead of a search through the document each time. The
/// document must outlive the reader and stay unchanged while it is used.
StatValueReader DocumentStatValues(const StatsDocument &document);

/// The stat keys a section holds, in document order: what a table with entities of its own (the maps a service
/// sends beyond the known ones) is built from.
using StatKeysReader = std::function<QStringList(int section)>;
StatKeysReader DocumentStatKeys(const StatsDocument &document);

/// One row of a two-column list: a caption, an icon, the value (then an optional percentage, or a PID in the
/// opponent and victim lists) and the row's presentation data.
struct StatRow {
    QString caption;
    int icon = -1; // index into the list's icon list; -1 for none
    QStringList values;
    RowDataPtr data;
};

using StatRowList = QList<StatRow>;

/// How a row's raw value becomes its displayed text.
enum class RowValueKind {
    Plain = 0,     ///< as read
    Localized = 1, ///< the localized text of prefix + value
    Date = 2,      ///< UnixTimeToText
    Duration = 3,  ///< DurationText
};

/// Optional value handling of a stat row: the kind, the prefix of the localized kind, and a pattern replaced
/// everywhere in the displayed text, letter case ignored (nothing when the old pattern is empty).
struct RowValueRule {
    RowValueKind kind = RowValueKind::Plain;
    QString prefix;
    QString oldPattern;
    QString newPattern;
};

/// Builds stat rows into a plain row list; the list widgets render these rows.
class StatRowBuilder {
public:
    StatRowBuilder(const TextLookup &text, const ValueFormats &formats, StatValueReader statValue,
                   StatKeysReader statKeys = {});

    /// Appends a row captioned with the capitalised localized label, its value converted by the rule, and
    /// returns its index. Percentages and further values are the caller's to add.
    qsizetype AddStatRow(StatRowList &rows, const QString &labelKey, const QString &value, RowDataPtr data,
                         int icon = -1, const RowValueRule &rule = {}) const;

    /// `AddStatRow` with the value of a stat key of the document.
    qsizetype AddDocumentStatRow(StatRowList &rows, int section, const QString &labelKey, const QString &statKey,
                                 RowDataPtr data, int icon = -1, const RowValueRule &rule = {}) const;

    const TextLookup &Text() const { return m_text; }
    const ValueFormats &Formats() const { return m_formats; }
    QString StatValue(int section, const QString &key) const;
    /// The keys of a section; none without a keys reader.
    QStringList StatKeys(int section) const;

private:
    const TextLookup &m_text;
    const ValueFormats &m_formats;
    StatValueReader m_statValue;
    StatKeysReader m_statKeys;
};

/// Among the candidate rows (indexes into rows), the one whose first value is greatest when read by kind (dates
/// and durations back to seconds, anything else as a whole number); the earlier one on ties. Returns its index
/// into rows, or -1 when no candidate has a value that reads as more than -2147483647.
qsizetype GreatestRow(const StatRowList &rows, const QList<qsizetype> &candidates, RowValueKind kind,
                      const ValueFormats &formats);

// Drawing decisions of a two-column row; the delegate measures and paints.

/// Caption colour: the row data's colour; light grey (210, 210, 210) when the row data keeps the default colour;
/// the list's own text colour when the row has no row data.
QColor CaptionColour(const TRowData *data, const QColor &listTextColour);

/// Whether the row's caption is bold.
bool CaptionBold(const TRowData *data);

/// Whether the second value is drawn as a percentage: the row has one, the list is neither the opponent nor the
/// victim list (there it is a PID), and no value is a countrycode=… entry.
bool DrawsPercentage(const StatRow &row, const QString &listName);

/// The second value as drawn, followed by " %".
QString PercentageText(const StatRow &row);

/// The country code of the row's first countrycode=… value, empty when there is none: the row then draws that
/// flag left of its first value.
QString CountryFlagCode(const StatRow &row);

/// The texts a two-column row paints, in reading order: the caption, the value, then the percentage as drawn. A
/// second value that is not drawn (a PID, a country code shown as a flag) is not among them.
QStringList PaintedTexts(const StatRow &row, const QString &listName);

/// What a screen reader reads for a row or cell whose texts a delegate paints from roles of its own: the painted
/// texts, empty ones left out, joined by ", " ("Global score, 71842").
QString AccessibleText(const QStringList &paintedTexts);

/// What a row's weight and colour tell, in words for a screen reader: the highest of its group (bold), a value that
/// reads well (aqua) or badly (red). Empty for a plain row.
QString EmphasisText(const TRowData *data);

/// Pixel offsets of the two-column drawing.
struct TwoColumnLayout {
    static constexpr int kCaptionIndent = 10; ///< caption x = icon width + this
    static constexpr int kTextTop = 1;        ///< text y = row top + this
    static constexpr int kValueRight = 10;    ///< first value's right edge, from the row's right edge
    static constexpr int kPercentRight = 80;  ///< percentage's right edge, from the row's right edge
    static constexpr int kFlagLeft = 36;      ///< flag x = row right − first value's width − this
};
