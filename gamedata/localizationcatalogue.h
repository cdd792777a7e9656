#pragma once

#include "gamedata/textlookup.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>

// The game's localization files (.utxt) and the catalogue of key → text read from them. Every caption, header and
// hint of the windows is a key of this catalogue.

struct LocalizationEntry {
    QString key;
    QString text;
};

/// Text of a localization file's bytes: UTF-16 little-endian after a byte-order mark. A big-endian mark is honoured
/// and a file without a mark is read as little-endian from its first byte; an odd last byte is ignored and a code
/// unit 0 ends the text. Unpaired surrogates are kept as they are.
QString DecodeUnicodeText(QByteArrayView bytes);

/// `DecodeUnicodeText` of a whole file; empty when the file cannot be read.
QString ReadUnicodeTextFile(const QString &path);

/// One line of a localization file: key, two ESC characters, text, one last character that is dropped. Key and text
/// are trimmed of white space and control characters; no entry when the separator is missing or either is empty.
std::optional<LocalizationEntry> ParseLocalizationLine(QStringView line);

/// Every entry of a file's text, in file order. Lines end at CR, LF or CR LF.
QList<LocalizationEntry> ParseLocalizationText(QStringView text);

/// First character upper case, every following one lower case; only the ASCII letters change.
QString CapitalizedText(QStringView text);

/// Ordered key → text entries. Keys repeat; a lookup takes the first entry whose key matches without regard to
/// letter case, through an index built as entries are appended.
class LocalizationCatalogue final : public TextLookup {
public:
    LocalizationCatalogue() = default;
    explicit LocalizationCatalogue(QList<LocalizationEntry> entries);

    /// Appends after every earlier entry, so a key already present keeps its text. Entries with an empty key or text
    /// are ignored.
    void Append(const LocalizationEntry &entry);
    void Append(const QList<LocalizationEntry> &entries);

    /// Text of the first entry with this key; the key itself when there is none; empty for an empty key.
    QString LocalizedText(const QString &key) const override;
    /// `CapitalizedText` of `LocalizedText`, so a missing key comes back capitalized (BUTTON_yes → Button_yes).
    QString LocalizedTextCapitalized(const QString &key) const override;

    bool Contains(const QString &key) const;
    const QList<LocalizationEntry> &Entries() const { return m_entries; }
    qsizetype Size() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.isEmpty(); }

private:
    // Keys compare by their case-folded code points, without building folded copies.
    struct FoldedHash {
        std::size_t operator()(const QString &key) const noexcept;
    };
    struct FoldedEqual {
        bool operator()(const QString &a, const QString &b) const noexcept;
    };

    QList<LocalizationEntry> m_entries;
    std::unordered_map<QString, qsizetype, FoldedHash, FoldedEqual> m_firstByKey;
};

enum class LocalizationWarningKind {
    GameNotFound,
    BaseFileMissing,
    PatchFileMissing,
    AutorunFileMissing,
    MappacksFileMissing,
};

/// A warning that the caller shows (after the cough cue) as a warning box with one OK button.
struct LocalizationWarning {
    LocalizationWarningKind kind;
    QString text;
};

/// Warning text of each kind, as the user reads it.
QString LocalizationWarningText(LocalizationWarningKind kind);

struct LocalizationLoadResult {
    LocalizationCatalogue catalogue;
    /// At most one: loading stops at the first missing file.
    std::optional<LocalizationWarning> warning;
    /// Local paths of the files read, in load order.
    QStringList filesRead;
    /// True when no game file could be read and the catalogue is the built-in English one.
    bool builtIn = false;
};

/// Folder of the game's files for a language: install folder + "/mods/bf2/Localization/" + language.
QString LocalizationFolder(const QString &installDir, const QString &language);

/// Loads the game's files for `language` from the local install folder `installDir` (empty when the game was not
/// found) in their fixed order: L.utxt, L_Patch.utxt, L_autorun.utxt, L_Mappacks.utxt, XPL.utxt. Each file is read
/// only when every earlier one was found; a missing one ends loading with its warning (none for the expansion's
/// file). Path components are matched without regard to letter case, since installed files may differ in case.
/// When no game file could be read, the catalogue is the built-in English one and the warning still tells why.
LocalizationLoadResult LoadLocalizationCatalogue(const QString &installDir, const QString &language);

/// The captions that replace the Yes, OK and No buttons of every message box shown after start-up.
struct MessageBoxCaptions {
    QString yes;
    QString ok;
    QString no;
};

MessageBoxCaptions MessageBoxButtonCaptions(const LocalizationCatalogue &catalogue);
