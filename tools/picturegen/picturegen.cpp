// Draws the pictures the program embeds and writes them under the folder given on the command line; with
// --app-icon, the program's icon at each size given, as SIZE.png.

#include "appicon.h"
#include "builtinpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Reports a failure to `err` and returns false. QSaveFile writes to a temporary file and replaces
// the target on commit, so a failed encoding leaves an earlier picture as it was.
bool WritePicture(const QString &path, const QByteArray &format, const QImage &image, QTextStream &err) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        err << "cannot create the folder of " << path << '\n';
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err << "cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    // The format is passed explicitly because resource names such as "PNG/tamsel" have no suffix
    // to derive it from.
    QImageWriter writer(&file, format);
    if (format == "JPG")
        writer.setQuality(88);
    // A failed write skips the commit. Both error strings are printed, since either step may be
    // the one that failed.
    if (!writer.write(image) || !file.commit()) {
        err << "cannot write " << path << ": " << writer.errorString() << ' ' << file.errorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 4 && arguments.at(1) == u"--app-icon") {
        const QDir output(arguments.at(2));
        for (const QString &argument : arguments.mid(3)) {
            bool ok = false;
            const int size = argument.toInt(&ok);
            // Sizes are checked one at a time, so those before a bad one are already written. The
            // file name uses the argument as typed: "032" gives 032.png.
            if (!ok || size < 16 || size > 1024) {
                err << "not an icon size: " << argument << '\n';
                return 2;
            }
            if (!WritePicture(output.filePath(argument + u".png"_s), "PNG", AppIcon(size), err))
                return 1;
        }
        return 0;
    }
    if (arguments.size() != 2) {
        err << "usage: sentrel_picturegen OUTPUT_FOLDER\n"
               "       sentrel_picturegen --app-icon OUTPUT_FOLDER SIZE...\n";
        return 2;
    }
    const QDir output(arguments.at(1));
    // All pictures are drawn before the first is written; the first failed write ends the run with
    // exit code 1.
    for (const BuiltInPicture &picture : BuiltInPictures()) {
        if (!WritePicture(output.filePath(picture.name), picture.format, picture.image, err))
            return 1;
    }
    return 0;
}
