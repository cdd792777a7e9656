#include "profile/statsarchive.h"

#include "base/textcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Read a piece at a time, so that a device that never ends costs no more than the cap.
constexpr qint64 kReadPiece = 1024 * 1024;

// The locale's long time format without its time zone fields ('t' outside quotes): zone names are long, may hold
// '/', ':' or '+', and add nothing to a snapshot's name.
QString TimeFormatWithoutZone(const QString &format) {
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.simplified();
}

bool KeptInStamp(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Letters, digits and single blanks stay; every other run of characters (the time separators whatever they are)
// becomes one '-'. Invisible direction marks are dropped.
QString StampSafe(const QString &text) {
    QString result;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Format)
            continue;
        if (KeptInStamp(c)) {
            result += QString::fromUcs4(&c, 1);
        } else if (QChar::isSpace(c)) {
            if (!result.isEmpty() && !result.endsWith(u' ') && !result.endsWith(u'-'))
                result += u' ';
        } else {
            if (result.endsWith(u' '))
                result.chop(1);
            if (!result.endsWith(u'-'))
                result += u'-';
        }
    }
    while (result.endsWith(u' ') || result.endsWith(u'-'))
        result.chop(1);
    while (result.startsWith(u' ') || result.startsWith(u'-'))
        result.remove(0, 1);
    return result;
}

// A document that came from an old file may still declare its old encoding; the file written now is UTF-8.
QString DeclareUtf8(QString text) {
    static const QRegularExpression declaration(uR"(^(\s*<\?xml[^>]*?\bencoding\s*=\s*)(["'])([^"']*)\2)"_s);
    const QRegularExpressionMatch match = declaration.match(text);
    if (match.hasMatch() && match.captured(3).compare(u"UTF-8"_s, Qt::CaseInsensitive) != 0)
        text.replace(match.capturedStart(3), match.capturedLength(3), u"UTF-8"_s);
    return text;
}

} // namespace

QString SanitizeFileName(const QString &text) {
    QString result = text;
    // The nine characters a Windows file name cannot hold.
    for (const QChar c : QStringView(u"/\\:*?\"<>|"))
        result.replace(c, u'_');
    return result;
}

QString FileTimeStamp(const QDateTime &now, const QLocale &locale) {
    const QString date = QLocale::c().toString(now.date(), u"yyyy-MM-dd");
    const QString format = TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
    QString time = StampSafe(locale.toString(now.time(), format));
    if (time.isEmpty()) // a locale whose long format is nothing but a zone
        time = QLocale::c().toString(now.time(), u"HH-mm-ss");
    return date + u'_' + time;
}

QString ArchiveFileName(const QString &nickname, const QDateTime &now, const QLocale &locale) {
    return SanitizeFileName(nickname) + u'_' + FileTimeStamp(now, locale) + u".xml"_s;
}

ArchiveResult WriteArchiveFile(const QString &path, const QString &text) {
    QString body = DeclareUtf8(text);
    body.replace(u"\r\n"_s, u"\n"_s);
    body.replace(u'\n', u"\r\n"_s);
    const QByteArray bytes = body.toUtf8();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString(), {}};
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error, {}};
    }
    if (!file.commit())
        return {false, file.errorString(), {}};
    return {true, {}, {}};
}

ArchiveResult ReadArchiveFile(const QString &path) {
    static const QString tooLarge =
        u"The file is too large to be a stats file (more than %1 MiB)."_s.arg(kMaxArchiveBytes / (1024 * 1024));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, file.errorString(), {}};
    if (file.size() > kMaxArchiveBytes)
        return {false, tooLarge, {}};
    // A device or a pipe tells no size (/dev/zero never ends): one byte past the cap is enough to know.
    QByteArray bytes;
    while (bytes.size() <= kMaxArchiveBytes) {
        const QByteArray piece = file.read(std::min(kReadPiece, kMaxArchiveBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return {false, file.errorString(), {}};
    if (bytes.size() > kMaxArchiveBytes)
        return {false, tooLarge, {}};
    QString text = DecodeText(bytes);
    text.replace(u"\r\n"_s, u"\n"_s);
    return {true, {}, text};
}

QString AutoSaveFolder(const QString &autoSavePath, const QString &fallbackFolder) {
    if (!autoSavePath.isEmpty() && QFileInfo(autoSavePath).isDir())
        return autoSavePath;
    return fallbackFolder;
}

QString DefaultSaveFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(programFolder).isWritable())
        return programFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
