/*
 * Parses the text files that describe sample players and loads the ones built into the program as
 * resources. PlayerReader goes through the text line by line, remembers the current section and
 * hands each line to the reader for that section. Those readers return an empty string on success
 * and a reason on failure; Read adds the line number and stops at the first failure. Rules that
 * span several lines, such as the required pid, are checked at the end. Figures from [player] and
 * from the table sections land in one list, in which a key may occur only once.
 */
#include "tools/sampleservice/sampleplayer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kPlayerSection = u"player"_s;
const QString kAwardsSection = u"awards"_s;
const QString kUnlocksSection = u"unlocks"_s;
const QString kLeaderboardSection = u"leaderboard"_s;
const QString kRankSection = u"rank"_s;
const QString kServiceSection = u"service"_s;

// Needs at least one character and takes ASCII digits only, so empty text, signs and decimal
// points fail. The text is not converted, so its length is not limited.
bool IsDigits(const QString &text) {
    static const QRegularExpression kDigits(u"^[0-9]+$"_s);
    return kDigits.match(text).hasMatch();
}

// For example, 1970-01-02T00:00:00Z becomes 86400. Text of the right shape that is no real date,
// such as one with month 13, comes back unchanged.
QString ServiceValue(const QString &value) {
    static const QRegularExpression kIsoUtc(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"_s);
    if (!kIsoUtc.match(value).hasMatch())
        return value;
    const QDateTime when = QDateTime::fromString(value, Qt::ISODate);
    return when.isValid() ? QString::number(when.toSecsSinceEpoch()) : value;
}

// Reads "key = value"; the value may itself hold "=". A value in double quotes loses them, so that "" can stand
// for an empty value while a forgotten one stays an error.
bool SplitAssignment(const QString &line, QString *key, QString *value) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    *key = line.left(equals).trimmed();
    *value = line.mid(equals + 1).trimmed();
    if (key->isEmpty() || key->contains(QRegularExpression(u"\\s"_s)) || value->isEmpty())
        return false;
    // The size test keeps a lone quote from counting as both the opening and the closing one; such
    // a value stays as written.
    if (value->size() >= 2 && value->startsWith(u'"') && value->endsWith(u'"'))
        *value = value->mid(1, value->size() - 2);
    return true;
}

// Holds the state of a single parse. The player and the set of seen keys are not reset, so each
// text needs a fresh reader.
class PlayerReader {
public:
    std::optional<SamplePlayer> Read(const QString &text, QString *error) {
        const QStringList lines = text.split(u'\n');
        // Blank and comment lines are counted too, so i + 1 is the line number an editor shows.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QString reason = ReadLine(line);
            if (!reason.isEmpty())
                return Fail(error, u"line %1: %2"_s.arg(i + 1).arg(reason));
        }
        if (m_player.pid.isEmpty())
            return Fail(error, u"no pid in [player]"_s);
        // A nick may be missing in two cases: the player is set up as unknown, or the offline
        // message applies to every request. A message limited to some parts still leaves replies
        // that need the nick.
        const bool unreachable = !m_player.offlineMessage.isEmpty() && m_player.offlineParts.isEmpty();
        if (m_player.nick.isEmpty() && m_player.unknownPidCode == 0 && !unreachable)
            return Fail(error, u"no nick in [player]"_s);
        return m_player;
    }

private:
    static std::optional<SamplePlayer> Fail(QString *error, const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    }

    QString ReadLine(const QString &line) {
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']') || line.size() < 3)
                return u"malformed section header"_s;
            // Lower case lets [Player] match. Clearing the prefixes makes every table section
            // begin with its own index row, even when a section name is repeated.
            m_section = line.mid(1, line.size() - 2).trimmed().toLower();
            m_tablePrefixes.clear();
            return {};
        }
        if (m_section.isEmpty())
            return u"text outside a section"_s;
        if (m_section == kPlayerSection)
            return ReadStat(line);
        if (m_section == kAwardsSection)
            return ReadAward(line);
        if (m_section == kUnlocksSection)
            return ReadUnlock(line);
        if (m_section == kLeaderboardSection || m_section == kRankSection)
            return ReadSummary(line);
        if (m_section == kServiceSection)
            return ReadService(line);
        // Any other name is taken for a table, so a misspelt section is usually reported as a
        // table without its index row.
        return ReadTableRow(line);
    }

    // The only place that appends to the stats, so a key given in [player] and again through a
    // table column is refused as well.
    QString AddStat(const QString &key, const QString &value) {
        if (m_keys.contains(key))
            return u"key %1 given twice"_s.arg(key);
        m_keys.insert(key);
        m_player.stats.append({key, value});
        return {};
    }

    QString ReadStat(const QString &line) {
        QString key;
        QString value;
        if (!SplitAssignment(line, &key, &value))
            return u"expected key = value"_s;
        if (key == u"pid"_s) {
            if (!IsDigits(value))
                return u"pid must be digits"_s;
            m_player.pid = value;
        } else if (key == u"nick"_s) {
            m_player.nick = value;
        } else {
            value = ServiceValue(value);
        }
        // pid and nick go into the list too, besides their own fields. A second pid line has
        // already overwritten the field here, but AddStat refuses it and the parse fails, so that
        // player is not returned.
        return AddStat(key, value);
    }

    QString ReadAward(const QString &line) {
        const QStringList fields = line.split(QRegularExpression(u"\\s+"_s));
        if (fields.size() != 4)
            return u"expected id level when first"_s;
        SampleAward award{fields[0], fields[1], ServiceValue(fields[2]), ServiceValue(fields[3])};
        // Checked after the conversion, so a proper date passes as its seconds, while one that
        // ServiceValue left unchanged still holds dashes and is refused.
        for (const QString &field : {award.id, award.level, award.when, award.first}) {
            if (!IsDigits(field))
                return u"award fields must be numbers or dates"_s;
        }
        m_player.awards.append(award);
        return {};
    }

    QString ReadUnlock(const QString &line) {
        QString key;
        QString value;
        if (!SplitAssignment(line, &key, &value))
            return u"expected id = state"_s;
        // Repeats are accepted here, unlike in AddStat: a later enlisted or officer replaces the
        // earlier one, and a repeated id is appended again.
        if (key == u"enlisted"_s)
            m_player.unlocksEnlisted = value;
        else if (key == u"officer"_s)
            m_player.unlocksOfficer = value;
        else if (IsDigits(key))
            m_player.unlocks.append({key, value});
        else
            return u"unknown unlock key %1"_s.arg(key);
        return {};
    }

    QString ReadSummary(const QString &line) {
        QString key;
        QString value;
        if (!SplitAssignment(line, &key, &value))
            return u"expected key = value"_s;
        // One reader serves two sections, and the section decides which two keys are allowed: chng
        // under [leaderboard] is an error.
        const bool leaderboard = m_section == kLeaderboardSection;
        if (leaderboard && key == u"n"_s)
            m_player.leaderboardPosition = value;
        else if (leaderboard && key == u"countrycode"_s)
            m_player.countryCode = value;
        else if (!leaderboard && key == u"chng"_s)
            m_player.rankChange = value;
        else if (!leaderboard && key == u"decr"_s)
            m_player.rankDecrease = value;
        else
            return u"unknown key %1 in [%2]"_s.arg(key, m_section);
        return {};
    }

    QString ReadService(const QString &line) {
        QString key;
        QString value;
        if (!SplitAssignment(line, &key, &value))
            return u"expected key = value"_s;
        if (key == u"error"_s) {
            bool ok = false;
            m_player.unknownPidCode = value.toInt(&ok);
            // Zero is refused because unknownPidCode uses it to mean that the player exists.
            if (!ok || m_player.unknownPidCode <= 0)
                return u"error must be a positive code"_s;
        } else if (key == u"awards"_s && value == u"bare"_s) {
            m_player.bareAwards = true;
        } else if (key == u"offline"_s) {
            m_player.offlineMessage = value;
        } else if (key == u"offlineparts"_s) {
            static const QStringList kParts{u"infos"_s, u"awards"_s, u"unlocks"_s, u"leaderboard"_s, u"rank"_s};
            // Spaces, commas or both separate the parts, so "infos, rank" gives two. A value of ""
            // gives an empty list, the same as leaving the key out.
            m_player.offlineParts = value.split(QRegularExpression(u"[\\s,]+"_s), Qt::SkipEmptyParts);
            for (const QString &part : std::as_const(m_player.offlineParts)) {
                if (!kParts.contains(part))
                    return u"unknown part %1 (infos, awards, unlocks, leaderboard, rank)"_s.arg(part);
            }
        } else {
            return u"unknown service answer %1 = %2"_s.arg(key, value);
        }
        return {};
    }

    // The first row of a section names the columns and the later ones fill them. After "index atm-
    // awn-", the row "3 500 12" adds atm-3 = 500 and awn-3 = 12.
    QString ReadTableRow(const QString &line) {
        const QStringList fields = line.split(QRegularExpression(u"\\s+"_s));
        if (m_tablePrefixes.isEmpty()) {
            if (fields.size() < 2 || fields[0] != u"index"_s)
                return u"a table starts with a row \"index\" and the key prefixes"_s;
            m_tablePrefixes = fields.mid(1);
            for (const QString &prefix : std::as_const(m_tablePrefixes)) {
                if (!prefix.endsWith(u'-') || prefix.size() < 2)
                    return u"key prefix %1 must end with -"_s.arg(prefix);
            }
            return {};
        }
        if (fields.size() != m_tablePrefixes.size() + 1)
            return u"expected an index and %1 values"_s.arg(m_tablePrefixes.size());
        if (!IsDigits(fields[0]))
            return u"index must be digits"_s;
        for (qsizetype c = 0; c < m_tablePrefixes.size(); ++c) {
            const QString reason = AddStat(m_tablePrefixes[c] + fields[0], ServiceValue(fields[c + 1]));
            if (!reason.isEmpty())
                return reason;
        }
        return {};
    }

    SamplePlayer m_player;
    QString m_section;
    // Empty while the section's index row is still to come.
    QStringList m_tablePrefixes;
    // The keys already in m_player.stats, kept so that the duplicate check need not walk the list.
    QSet<QString> m_keys;
};

} // namespace

// Empty text can mean a missing key or one given as ""; HasStat tells the two apart.
QString SamplePlayer::Stat(const QString &key) const {
    for (const auto &[name, value] : stats) {
        if (name == key)
            return value;
    }
    return {};
}

bool SamplePlayer::HasStat(const QString &key) const {
    return std::any_of(stats.begin(), stats.end(), [&key](const auto &stat) { return stat.first == key; });
}

std::optional<SamplePlayer> ParseSamplePlayer(const QString &text, QString *error) {
    return PlayerReader().Read(text, error);
}

QList<SamplePlayer> BuiltInSamplePlayers() {
    QList<SamplePlayer> players;
    const QDir folder(u":/sampleservice/data"_s);
    // The order is that of the file names compared as text, where 10.txt comes before 9.txt, so
    // the names have to sort the way the PIDs do. A file that cannot be read or parsed is logged
    // and skipped, and the rest still load.
    for (const QString &name : folder.entryList({u"*.txt"_s}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Cannot read sample player %s", qUtf8Printable(name));
            continue;
        }
        QString error;
        if (auto player = ParseSamplePlayer(QString::fromUtf8(file.readAll()), &error))
            players.append(std::move(*player));
        else
            qWarning("Sample player %s: %s", qUtf8Printable(name), qUtf8Printable(error));
    }
    return players;
}
