#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The game's localization tree (mods/bf2/Localization/<language>/*.utxt, UTF-16 LE with a byte-order mark) written
// into a test's install folder.

enum class FakeLocalizationFile { Base, Patch, Autorun, Mappacks, Expansion };

/// One line as the game writes it: key, two ESC characters, text, and a last character that readers drop.
QString UtxtLine(const QString &key, const QString &text, QChar last = u'|');

/// Byte-order mark, then the lines in UTF-16 LE, each ended by CR LF.
QByteArray EncodeUtxt(const QStringList &lines);

class FakeLocalization {
public:
    /// The standard tree: every file present, with these edge cases
    /// - base: BFHQ_kills=Kills, DUPLICATE_key=from base, ID_STRING37=Base picture hint, KEY=Hello (written as
    ///   "Hello!" so the dropped last character shows), PADDED=padded text (blanks and control characters around key
    ///   and text), STATE=ÉTAT MAJOR, and lines to skip: NO_SEPARATOR (no separator), BLANK_text (only blanks before
    ///   the last character), a separator without key, a separator as the last two characters (SHORT_line);
    /// - patch: DUPLICATE_key=from patch, PATCH_only=Patch text;
    /// - autorun: duplicate_KEY=from autorun, AUTORUN_only=Autorun text;
    /// - map packs: MAPPACKS_only=Map pack text;
    /// - expansion: WEAPON_NAME_nsrif_crossbow=Crossbow, XP_only=Expansion text.
    explicit FakeLocalization(const QString &language = QStringLiteral("English"));

    /// A tree whose five files exist but hold no line.
    static FakeLocalization Empty(const QString &language = QStringLiteral("English"));

    /// A tree of about `totalLines` generated lines spread over the five files like the game's (most of them in the
    /// base file), a few keys repeated across files.
    static FakeLocalization Large(int totalLines, const QString &language = QStringLiteral("English"));

    void AddEntry(FakeLocalizationFile file, const QString &key, const QString &text);
    void AddRawLine(FakeLocalizationFile file, const QString &line);
    /// The file is not written at all.
    void Omit(FakeLocalizationFile file);
    /// Folder and file names written in lower case, as a hand-copied install may have them.
    void UseLowerCaseNames(bool lower = true) { m_lowerCase = lower; }

    QString Language() const { return m_language; }
    static QString FileName(FakeLocalizationFile file, const QString &language);
    /// Local path of the file under `installDir`, with the letter case it is written in.
    QString FilePath(const QString &installDir, FakeLocalizationFile file) const;

    /// Writes the present files; false when a folder or file cannot be written.
    bool Write(const QString &installDir) const;

private:
    QString m_language;
    std::array<std::optional<QStringList>, 5> m_lines;
    bool m_lowerCase = false;
};
