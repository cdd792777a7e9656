#include "profile/statsarchive.h"

#include "base/textcodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Read a piece at a time, so that a device that never ends costs no more than the cap.
constexpr qint64 kReadPiece = 1024 * 1024;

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

QString FileTimeStamp(const QDateTime &now) {
    // Whatever the locale: a 12-hour clock would sort 10 AM, 2 PM, 9 AM.
    return QLocale::c().toString(now, u"yyyy-MM-dd_HH-mm-ss");
}

QString ArchiveFileName(const QString &nickname, const QDateTime &now) {
    return SanitizeFileName(nickname) + u'_' + FileTimeStamp(now) + u".xml"_s;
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
