#pragma once

#include "stats/playersinfos.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

/// The error elements a section can hold instead of, or beside, its values.
enum class SectionError {
    BadPid,           ///< "Bad PID": the service knows no player with this PID
    CantGetDatas,     ///< "Can't get datas": header and data line missing or of different lengths
    ConnectionFailed, ///< "Connection failed": the request failed or its reply could not be read
};

/// One player's statistics at one moment: root `stats` with up to five sections in the order infos, awards,
/// unlocks, leaderboard, rank. The document is either inactive (no text at all) or a well-formed XML document;
/// the writers refuse names and values that XML cannot hold, so the text always parses again.
///
/// Copies are deep: a copy never changes with the original.
///
/// Adding an award costs the same however many are there already: the badges' level elements are indexed by name
/// as they are added. Elements added to a section by other means than these writers are not seen by that index.
class StatsDocument {
public:
    StatsDocument() = default;
    StatsDocument(const StatsDocument &other);
    StatsDocument &operator=(const StatsDocument &other);
    StatsDocument(StatsDocument &&other) noexcept = default;
    StatsDocument &operator=(StatsDocument &&other) noexcept = default;
    ~StatsDocument() = default;

    bool IsActive() const { return m_active; }
    /// Makes the document inactive and empty.
    void Clear();
    /// Makes the document active, holding only the empty root `stats`.
    void Start();
    /// Replaces the document by the parsed text. Refused, besides text that is not well-formed: a character XML
    /// does not allow (NUL...), a document type declaration, elements nested deeper than kMaxLoadDepth, and a root
    /// element other than `stats`. On failure the document is inactive and the reason, with its line and column,
    /// is stored in `errorMessage` when given.
    bool Load(const QString &text, QString *errorMessage = nullptr);
    /// Far deeper than a stats document goes (three levels); deeper nesting is refused before it is parsed.
    static constexpr int kMaxLoadDepth = 64;

    /// Indented text starting with `<?xml version="1.0"?>`; empty when inactive.
    QString Text() const;
    /// Text() cut into lines, without a trailing empty line.
    QStringList Lines() const;

    /// The root element (null when inactive).
    QDomElement Root() const;
    /// The section element of a kind, or a null element.
    QDomElement Section(TPlayersInfosKind kind) const;

    // Writers used while a fetch builds the document. Each returns false, having added nothing for the failing
    // item, when a name is not a plain XML name or a value holds characters XML cannot carry.
    QDomElement AddSection(TPlayersInfosKind kind);
    void AddError(QDomElement &section, SectionError error, const QString &pid = {});
    bool AddValue(QDomElement &section, const QString &name, const QString &value);
    /// One award line of the awards reply (fields id, level, when, first). Fails as well when the id is not all
    /// digits, or a repeated badge's level, or the level already recorded, is not an integer.
    bool AddAward(QDomElement &section, const QString &id, const QString &level, const QString &when,
                  const QString &first);
    /// Unlock `id` with "off" when the state is exactly "n", else "on".
    bool AddUnlock(QDomElement &section, const QString &id, const QString &state);

    /// Elements the writers have looked at, all documents together, to find ones added earlier; it grows with the
    /// number of awards added, never with its square.
    static qint64 LookupSteps();

private:
    QDomElement BadgeLevel(const QDomElement &section, const QString &name);
    void ForgetIndex();

    QDomDocument m_dom;
    bool m_active = false;
    // The level elements of the badges of m_indexedSection, by element name.
    QDomElement m_indexedSection;
    QHash<QString, QDomElement> m_badgeLevels;
};

/// Element name of a section kind ("infos" ... "rank"); empty for anything else.
QString SectionElementName(int section);

/// The text a value is kept as: one of XML white space only is kept empty, since reading the saved document drops
/// such text.
QString StoredValueText(const QString &value);

/// Text of the first child of `node` named `name` (case-sensitive), or of its attribute `attribute` when that is
/// not empty. Anything missing gives empty text.
QString GetChildValue(const QDomNode &node, const QString &name, const QString &attribute = {});

/// A value of a section (ordinal 0 to 4). Award and unlock ids are given as ids and encoded here; a missing
/// unlock reads "off". Anything missing, or an inactive document, gives empty text.
QString GetStatValue(const StatsDocument &document, int section, const QString &key, const QString &attribute = {});

/// The keys that flattening skips, compared without regard to letter case: the leaderboard's repeats of the
/// player's values and the hidden vehicle category. Map 104 is a map servers send like any other: its values are
/// kept.
inline constexpr std::array<QStringView, 8> FlattenExcludedKeys{
    u"score", u"totaltime", u"playerrank", u"vtm-5", u"vkl-5", u"vdt-5", u"vkd-5", u"vkr-5",
};

/// Appends "name=text" for every child element of every section, sections in their fixed order, skipping the
/// FlattenExcludedKeys; returns the new size of `list`.
int FlattenStats(const StatsDocument &document, QStringList &list);

/// Id to element name: the first character, read as a digit d (0 when it is none), becomes the letter of code
/// 96 + d (1031105 -> a031105, 111 -> a11).
QString EncodeElementName(const QString &id);
/// Element name to id: the first character's code minus 96 in decimal, then the rest (a031105 -> 1031105).
QString DecodeElementName(const QString &name);

/// True for a name the writers accept: an ASCII XML name without a colon.
bool IsPlainXmlName(QStringView name);
/// True when every character may stand in XML 1.0 text.
bool IsXmlText(QStringView text);
