#include "base/autostart.h"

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

} // namespace

QString AutoStartEntryLocation() {
    return ConfigHome() + u"/autostart/"_s + SettingsKeys::kAutostartFile;
}

bool WriteAutoStartEntry(const QString &executable) {
    const QString path = AutoStartEntryLocation();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString entry = u"[Desktop Entry]\n"
                          u"Type=Application\n"
                          u"Name=Sentrel\n"
                          u"Exec="_s +
                          QuotedExecArgument(executable) + u"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"_s;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(entry.toUtf8());
    return file.commit();
}

bool RemoveAutoStartEntry() {
    const QString path = AutoStartEntryLocation();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    return QFile::remove(path);
}

bool HasAutoStartEntry() {
    return QFileInfo::exists(AutoStartEntryLocation());
}
