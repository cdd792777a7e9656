/*
 * Builds history snapshots from stats documents and settles the service names, times and file
 * location that the history uses. MakeHistorySnapshot lets the flat reader push each line into a
 * sink, which fills the snapshot, and then refuses a document without a player. The time functions
 * work in whole UTC seconds, with local time entering only through the names of saved files.
 */
#include "history/historysnapshot.h"

#include "stats/flatstatsreader.h"
#include "stats/playersinfos.h"
#include "stats/statsservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Collects a document's lines into the snapshot it refers to. The first line of a name wins across
// all sections, letter case ignored: "Kills" 5 followed by "kills" 7 keeps only "Kills" 5. The PID
// and nickname come from the infos section alone, and are picked before that check, so an equal
// name in an earlier section cannot hide them.
class SnapshotSink final : public FlatStatsSink {
public:
    explicit SnapshotSink(HistorySnapshot &snapshot)
        : m_snapshot(snapshot) {}

    void Line(int section, QStringView name, QStringView value) override {
        if (section == piInfos) {
            if (!m_pidSeen && name == u"pid") {
                m_snapshot.pid = value.toString();
                m_pidSeen = true;
            } else if (!m_nickSeen && name == u"nick") {
                m_snapshot.nickname = value.toString();
                m_nickSeen = true;
            }
        }
        QString folded = name.toString().toCaseFolded();
        if (m_names.contains(folded))
            return;
        m_names.insert(std::move(folded));
        m_snapshot.values.append({name.toString(), value.toString()});
    }

private:
    HistorySnapshot &m_snapshot;
    QSet<QString> m_names;
    bool m_pidSeen = false;
    bool m_nickSeen = false;
};

} // namespace

std::optional<HistorySnapshot> MakeHistorySnapshot(const QString &service, qint64 time, const QString &text,
                                                   QString *error) {
    HistorySnapshot snapshot;
    snapshot.service = service;
    snapshot.time = time;
    SnapshotSink sink(snapshot);
    QString reason;
    if (!ReadFlattenedStats(text, sink, &reason)) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    // Trimming serves only this test; the PID is stored as the document spells it.
    if (snapshot.pid.trimmed().isEmpty()) {
        if (error)
            *error = u"it names no player (no infos/pid)"_s;
        return std::nullopt;
    }
    snapshot.text = text;
    return snapshot;
}

// The name is half of a player's identity in the history, so a changed result would start a
// separate history for the same PID. An address that matches no known service stands for itself.
QString HistoryServiceName(const StatsServiceConfig &config) {
    for (const KnownStatsService &service : KnownStatsServices()) {
        if (service.baseUrl.compare(config.baseUrl, Qt::CaseInsensitive) == 0)
            return service.name;
    }
    return config.baseUrl;
}

qint64 StatsFileTime(const QString &path) {
    static const QRegularExpression stamp(u"_(\\d{4})-(\\d{2})-(\\d{2})_(\\d{2})-(\\d{2})-(\\d{2})\\.xml$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QFileInfo info(path);
    const QRegularExpressionMatch match = stamp.match(info.fileName());
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QTime clock(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        // The stamp is read as local time: 14-30-00 in a zone one hour ahead of UTC becomes
        // 13:30:00 UTC. An impossible one, such as month 13, falls through to the file's
        // modification time.
        if (date.isValid() && clock.isValid())
            return QDateTime(date, clock, Qt::LocalTime).toSecsSinceEpoch();
    }
    return info.lastModified().toSecsSinceEpoch();
}

QString HistoryTimeText(qint64 time) {
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC).toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
}

std::optional<qint64> ParseHistoryTime(const QString &text, bool endOfDay) {
    static const QRegularExpression dateTime(u"^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2}):(\\d{2})Z)?$"_s);
    const QRegularExpressionMatch match = dateTime.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // A bare date means its first second or, with endOfDay, its last, 86399 seconds later, which
    // suits an inclusive upper bound. A time written in the text overrides both.
    QTime clock = endOfDay ? QTime(23, 59, 59) : QTime(0, 0);
    if (match.hasCaptured(4))
        clock = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(date, clock, Qt::UTC).toSecsSinceEpoch();
}

QString DefaultHistoryFile() {
    // The window's data folder, also from sentrel-cli, whose own name would give another folder.
    const QString ownName = QCoreApplication::applicationName();
    // The data folder is derived from the application name, which is process-wide, so the caller's
    // own name is put back right after the lookup.
    QCoreApplication::setApplicationName(u"Sentrel"_s);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(ownName);
    return QDir(folder).filePath(u"history.sqlite"_s);
}
