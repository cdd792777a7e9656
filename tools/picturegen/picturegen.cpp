// Draws the pictures the program embeds and writes them under the folder given on the command line.

#include "builtinpictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        err << "usage: sentrel_picturegen OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir output(arguments.at(1));
    for (const BuiltInPicture &picture : BuiltInPictures()) {
        const QString path = output.filePath(picture.name);
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            err << "cannot create the folder of " << path << '\n';
            return 1;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            err << "cannot write " << path << ": " << file.errorString() << '\n';
            return 1;
        }
        QImageWriter writer(&file, picture.format);
        if (picture.format == "JPG")
            writer.setQuality(88);
        if (!writer.write(picture.image) || !file.commit()) {
            err << "cannot write " << path << ": " << writer.errorString() << ' ' << file.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
