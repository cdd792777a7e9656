/*
 * Builds the localization tree in memory, one optional list of lines for each file, and writes it
 * out on request. Entries become raw lines as they are added, so malformed lines travel the same
 * path as good ones. Encoding and file naming wait until Write, which makes the lower-case switch
 * and omissions count up to that moment. An engaged but empty list still gives a file holding just
 * the byte-order mark, while a disengaged one gives no file.
 */
#include "tests/support/fakelocalization.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

std::size_t Index(FakeLocalizationFile file) {
    return static_cast<std::size_t>(file);
}

// Kept in the order of the enumerators: Large uses a position in this array directly as the slot
// in m_lines and in its shares.
constexpr FakeLocalizationFile kFiles[] = {FakeLocalizationFile::Base, FakeLocalizationFile::Patch,
                                           FakeLocalizationFile::Autorun, FakeLocalizationFile::Mappacks,
                                           FakeLocalizationFile::Expansion};

} // namespace

QString UtxtLine(const QString &key, const QString &text, QChar last) {
    return key + u"\x1b\x1b"_s + text + last;
}

QByteArray EncodeUtxt(const QStringList &lines) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString &line : lines) {
        for (const QChar c : line + u"\r\n"_s) {
            // The low byte goes first, so É (U+00C9) is written as C9 00. Each QChar is one UTF-16
            // unit, so surrogate pairs come out right without special handling.
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
    }
    return bytes;
}

FakeLocalization::FakeLocalization(const QString &language)
    : m_language(language) {
    using F = FakeLocalizationFile;
    // Engages every slot, so that a file exists even if no line is ever added to it.
    for (const F file : kFiles)
        m_lines[Index(file)] = QStringList();

    AddEntry(F::Base, u"BFHQ_kills"_s, u"Kills"_s);
    AddEntry(F::Base, u"DUPLICATE_key"_s, u"from base"_s);
    AddEntry(F::Base, u"ID_STRING37"_s, u"Base picture hint"_s);
    AddRawLine(F::Base, UtxtLine(u"KEY"_s, u"Hello"_s, u'!'));
    AddRawLine(F::Base, UtxtLine(u" \t PADDED\x01 "_s, u"\t  padded text \x02 "_s));
    AddEntry(F::Base, u"STATE"_s, u"ÉTAT MAJOR"_s);
    AddRawLine(F::Base, u"NO_SEPARATOR some text|"_s);
    AddRawLine(F::Base, UtxtLine(u"BLANK_text"_s, u"     "_s));
    AddRawLine(F::Base, UtxtLine(u"   "_s, u"text without a key"_s));
    AddRawLine(F::Base, u"SHORT_line\x1b\x1b"_s);
    // An empty line, which the written file holds as a bare CR LF.
    AddRawLine(F::Base, QString());

    AddEntry(F::Patch, u"DUPLICATE_key"_s, u"from patch"_s);
    AddEntry(F::Patch, u"PATCH_only"_s, u"Patch text"_s);

    // Differs from the key in the base and patch files only in letter case, so a test can see
    // whether a reader treats them as one key.
    AddEntry(F::Autorun, u"duplicate_KEY"_s, u"from autorun"_s);
    AddEntry(F::Autorun, u"AUTORUN_only"_s, u"Autorun text"_s);

    AddEntry(F::Mappacks, u"MAPPACKS_only"_s, u"Map pack text"_s);

    AddEntry(F::Expansion, u"WEAPON_NAME_nsrif_crossbow"_s, u"Crossbow"_s);
    AddEntry(F::Expansion, u"XP_only"_s, u"Expansion text"_s);
}

FakeLocalization FakeLocalization::Empty(const QString &language) {
    FakeLocalization tree(language);
    // Assigning an empty list drops the standard lines but keeps the slot engaged; a reset would
    // omit the file.
    for (auto &lines : tree.m_lines)
        lines = QStringList();
    return tree;
}

FakeLocalization FakeLocalization::Large(int totalLines, const QString &language) {
    FakeLocalization tree = Empty(language);
    // Shares of the five files, in thousandths.
    constexpr int kShares[] = {700, 120, 60, 60, 60};
    for (std::size_t i = 0; i < std::size(kFiles); ++i) {
        // Rounds down for each file, so the total can fall a little short: 1005 lines give 703 +
        // 120 + 60 + 60 + 60 = 1003. The product is an int, so totalLines must not exceed 3067833.
        const int count = totalLines * kShares[i] / 1000;
        QStringList &lines = *tree.m_lines[i];
        lines.reserve(count);
        for (int n = 0; n < count; ++n) {
            // Every tenth line of the later files repeats a base key, as patches do.
            const QString key = i > 0 && n % 10 == 0 ? u"GENERATED_0_%1"_s.arg(n) : u"GENERATED_%1_%2"_s.arg(i).arg(n);
            lines.append(
                UtxtLine(key, u"Generated text number %1 of file %2, long enough to be realistic"_s.arg(n).arg(i)));
        }
    }
    return tree;
}

void FakeLocalization::AddEntry(FakeLocalizationFile file, const QString &key, const QString &text) {
    AddRawLine(file, UtxtLine(key, text));
}

void FakeLocalization::AddRawLine(FakeLocalizationFile file, const QString &line) {
    auto &lines = m_lines[Index(file)];
    // Adding a line to an omitted file brings the file back.
    if (!lines)
        lines = QStringList();
    lines->append(line);
}

void FakeLocalization::Omit(FakeLocalizationFile file) {
    m_lines[Index(file)].reset();
}

QString FakeLocalization::FileName(FakeLocalizationFile file, const QString &language) {
    switch (file) {
    case FakeLocalizationFile::Base:
        return language + u".utxt"_s;
    case FakeLocalizationFile::Patch:
        return language + u"_Patch.utxt"_s;
    case FakeLocalizationFile::Autorun:
        return language + u"_autorun.utxt"_s;
    case FakeLocalizationFile::Mappacks:
        return language + u"_Mappacks.utxt"_s;
    case FakeLocalizationFile::Expansion:
        // The expansion marks its file with a prefix instead of a suffix: XPEnglish.utxt.
        return u"XP"_s + language + u".utxt"_s;
    }
    return {};
}

QString FakeLocalization::FilePath(const QString &installDir, FakeLocalizationFile file) const {
    const QString relative = u"mods/bf2/Localization/"_s + m_language + u'/' + FileName(file, m_language);
    // Lowers just the part below the install folder, as that folder's own spelling belongs to the
    // caller.
    return installDir + u'/' + (m_lowerCase ? relative.toLower() : relative);
}

bool FakeLocalization::Write(const QString &installDir) const {
    for (const FakeLocalizationFile file : kFiles) {
        const auto &lines = m_lines[Index(file)];
        if (!lines)
            continue;
        const QString path = FilePath(installDir, file);
        if (!QDir().mkpath(path.section(u'/', 0, -2)))
            return false;
        QSaveFile out(path);
        // QSaveFile puts the file in place on commit, so a failed write leaves no half-written
        // file under the final name. Files written earlier in the loop stay.
        if (!out.open(QIODevice::WriteOnly) || out.write(EncodeUtxt(*lines)) < 0 || !out.commit())
            return false;
    }
    return true;
}
