#include "base/autostart.h"

#include "base/desktopentry.h"
#include "base/settingskeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString ConfigHome() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + u"/.config"_s;
}

// A quoted Exec argument: '"', '`', '$' and '\' get a backslash and '%' is doubled; then the string escapes of
// the file format apply on top, so one backslash in the path ends up as four.
QString QuotedExecArgument(const QString &path) {
    QString quoted = u"\""_s;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';

    QString escaped;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case u'\\':
            escaped += u"\\\\"_s;
            break;
        case u'\n':
            escaped += u"\\n"_s;
            break;
        case u'\t':
            escaped += u"\\t"_s;
            break;
        case u'\r':
            escaped += u"\\r"_s;
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The installed desktop entry (name, icon, comment...), started by the program's full path rather than by the name
// the package puts on the PATH, so that a copy that is not installed starts as well.
QString AutoStartEntryText(const QString &executable) {
    QString entry;
    bool execWritten = false;
    for (const QString &line : QString::fromUtf8(kDesktopEntry).split(u'\n')) {
        if (line.startsWith(u"TryExec="))
            continue;
        if (line.startsWith(u"Exec=")) {
            if (!execWritten)
                entry += u"Exec="_s + QuotedExecArgument(executable) + u'\n';
            execWritten = true;
            continue;
        }
        if (!line.trimmed().isEmpty())
            entry += line + u'\n';
    }
    if (!execWritten)
        entry += u"Exec="_s + QuotedExecArgument(executable) + u'\n';
    return entry + u"X-GNOME-Autostart-enabled=true\n"_s;
}

} // namespace

QString AutoStartEntryLocation() {
    return ConfigHome() + u"/autostart/"_s + SettingsKeys::kAutostartFile;
}

bool WriteAutoStartEntry(const QString &executable, QString *error) {
    const QString path = AutoStartEntryLocation();
    const QString folder = QFileInfo(path).absolutePath();
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QDir().mkpath(folder))
        return fail(u"the folder %1 cannot be created"_s.arg(QDir::toNativeSeparators(folder)));
    const QString entry = AutoStartEntryText(executable);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(entry.toUtf8());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool RemoveAutoStartEntry(QString *error) {
    const QString path = AutoStartEntryLocation();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool HasAutoStartEntry() {
    return QFileInfo::exists(AutoStartEntryLocation());
}
