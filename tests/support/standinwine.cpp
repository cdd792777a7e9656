/*
 * The constructor writes a shell script into a temporary folder and puts that folder first on the
 * PATH. When the program under test starts it, the script leaves a record beside itself, which
 * `Recorded` reads back and splits into fields. The PATH belongs to the whole process, so the
 * destructor puts the saved one back, also after `HideWine`.
 */
#include "tests/support/standinwine.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// One argument per NUL-ended field, then the prefix (or "-" when unset) and the working folder; written to a
// temporary name and renamed, so a reader never sees half a record.
const char kScript[] = R"(#!/bin/sh
record="$(dirname "$0")/record"
{
    for argument in "$@"; do printf '%s\0' "$argument"; done
    printf '\n'
    if [ "${WINEPREFIX+set}" = set ]; then printf '+%s\0' "$WINEPREFIX"; else printf -- '-\0'; fi
    pwd
} > "$record.part"
mv "$record.part" "$record"
)";

} // namespace

StandInWine::StandInWine()
    : m_savedPath(qgetenv("PATH")) {
    // On a failure here or below, `m_ready` stays false and the PATH is untouched.
    if (!m_dir.isValid())
        return;
    QFile script(m_dir.filePath(u"wine"_s));
    if (!script.open(QIODevice::WriteOnly) || script.write(kScript) < 0)
        return;
    // Closing flushes the text to disk before anything can run the script.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_savedPath);
    m_ready = true;
}

StandInWine::~StandInWine() {
    qputenv("PATH", m_savedPath);
}

void StandInWine::HideWine() {
    qputenv("PATH", "/usr/bin:/bin");
}

std::optional<StandInWine::Start> StandInWine::Recorded() const {
    QFile file(m_dir.filePath(u"record"_s));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const qsizetype argumentsEnd = bytes.indexOf('\n');
    if (argumentsEnd < 0)
        return std::nullopt;
    Start start;
    const QByteArray arguments = bytes.left(argumentsEnd);
    qsizetype from = 0;
    // Each argument ends with NUL, so empty ones survive: "a\0\0b\0" gives "a", "" and "b".
    // Without arguments the loop does not run.
    while (from < arguments.size()) {
        const qsizetype end = arguments.indexOf('\0', from);
        start.arguments.append(QString::fromUtf8(arguments.mid(from, end - from)));
        from = end + 1;
    }
    const QByteArray rest = bytes.mid(argumentsEnd + 1);
    const qsizetype prefixEnd = rest.indexOf('\0');
    const QByteArray prefix = rest.left(prefixEnd);
    // The "+" tells a variable set to nothing (an empty string) from an unset one (nullopt).
    if (prefix.startsWith('+'))
        start.winePrefix = QString::fromUtf8(prefix.mid(1));
    start.workingDirectory = QString::fromUtf8(rest.mid(prefixEnd + 1)).trimmed();
    return start;
}
