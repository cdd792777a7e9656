/*
 * Keeps the logon entry as one value under the Run key, opening QSettings afresh in each call, so
 * no state is shared between them.
 */
#include "base/autostart.h"

#include "base/settingskeys.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

QString AutoStartEntryLocation() {
    return QString(SettingsKeys::kRunKey) + u"\\"_s + SettingsKeys::kRunValue;
}

bool WriteAutoStartEntry(const QString &executable, QString *error) {
    QSettings run(SettingsKeys::kRunKey, QSettings::NativeFormat);
    // Quoted, so a path with blanks cannot be read as a shorter program path followed by arguments.
    run.setValue(SettingsKeys::kRunValue, u"\""_s + QDir::toNativeSeparators(executable) + u"\""_s);
    // setValue alone may only be cached; sync writes it out, so that status can report a refused
    // write.
    run.sync();
    if (run.status() == QSettings::NoError)
        return true;
    if (error)
        *error = u"access denied"_s;
    return false;
}

bool RemoveAutoStartEntry(QString *error) {
    QSettings run(SettingsKeys::kRunKey, QSettings::NativeFormat);
    if (!run.contains(SettingsKeys::kRunValue))
        return true;
    run.remove(SettingsKeys::kRunValue);
    run.sync();
    // Success also needs the value to be gone when looked up again, not just an error-free sync.
    if (run.status() == QSettings::NoError && !run.contains(SettingsKeys::kRunValue))
        return true;
    if (error)
        *error = u"access denied"_s;
    return false;
}

bool HasAutoStartEntry() {
    return QSettings(SettingsKeys::kRunKey, QSettings::NativeFormat).contains(SettingsKeys::kRunValue);
}
