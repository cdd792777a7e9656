#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Small stats documents and files for the history tests.
namespace HistoryFixtures {

using Values = QList<std::pair<QString, QString>>;

/// A stats document whose infos hold the PID, the nickname and the values, in that order.
inline QString Document(const QString &pid, const QString &nick, const Values &values) {
    QString text =
        QStringLiteral("<?xml version=\"1.0\"?>\n<stats>\n  <infos>\n    <pid>%1</pid>\n    <nick>%2</nick>\n")
            .arg(pid, nick.toHtmlEscaped());
    for (const auto &[key, value] : values)
        text += QStringLiteral("    <%1>%2</%1>\n").arg(key, value.toHtmlEscaped());
    return text + QStringLiteral("  </infos>\n</stats>\n");
}

inline bool WriteFile(const QString &path, const QString &text) {
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// `count` automatic-save files of one player in `folder`, an hour apart from 2026-01-01 00:00 local time, hour i
/// holding scor = i; their paths, or nothing when one cannot be written. `step` and `first` pick every step-th hour.
inline QStringList WriteHourlyFiles(const QString &folder, const QString &pid, int count, int first = 0, int step = 1) {
    QStringList paths;
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int hour = first; hour < count; hour += step) {
        const QString name = QStringLiteral("Rime_%1.xml")
                                 .arg(start.addSecs(hour * 3600).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
        const QString path = QDir(folder).filePath(name);
        if (!WriteFile(path, Document(pid, QStringLiteral("Rime"),
                                      {{QStringLiteral("scor"), QString::number(hour)},
                                       {QStringLiteral("kill"), QString::number(hour / 7)}})))
            return {};
        paths.append(path);
    }
    return paths;
}

} // namespace HistoryFixtures
