/*
 * Serves pictures embedded in the Qt resources under :/PNG, :/JPG and :/imagelists. A named
 * picture is looked up in an index built on first use and shared by later lookups, then decoded
 * from memory. Image lists bypass the index and read numbered files by path, so a picture's place
 * in the list equals its file's number.
 */
#include "gamedata/resourcepictures.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Resource paths by lower-case "type/name", built once: callers form names in any letter case.
const QHash<QString, QString> &ResourceIndex() {
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> paths;
        for (const QString &type : {u"PNG"_s, u"JPG"_s}) {
            QDirIterator it(u":/"_s + type, QDir::Files);
            while (it.hasNext()) {
                it.next();
                // Names that differ only in letter case share one key, and the later insert
                // replaces the earlier one.
                paths.insert((type + u'/' + it.fileName()).toLower(), it.filePath());
            }
        }
        return paths;
    }();
    return index;
}

bool LoadResource(QStringView type, QStringView name, const char *format, QImage &image) {
    const QString path = ResourceIndex().value(u"%1/%2"_s.arg(type, name).toLower());
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Decoding into a local means bad data never reaches the caller's picture.
    QImage decoded;
    if (!decoded.loadFromData(file.readAll(), format))
        return false;
    image = std::move(decoded);
    return true;
}

QList<QImage> ListFromResources(const QString &folder, int count) {
    // Starts with `count` null images, so a missing number leaves a gap instead of shifting the
    // rest: without file 3, index 4 still holds file 4.
    QList<QImage> images(count);
    for (int i = 0; i < count; ++i) {
        const QString path = u":/imagelists/%1/%2"_s.arg(folder).arg(i);
        if (QFile::exists(path))
            images[i] = QImage(path, "PNG");
    }
    return images;
}

} // namespace

bool LoadResourcePng(QStringView name, QImage &image) {
    return LoadResource(u"png", name, "PNG", image);
}

bool LoadResourceJpeg(QStringView name, QImage &image) {
    return LoadResource(u"jpg", name, "JPG", image);
}

QStringList ResourceNames(QStringView type) {
    QStringList names;
    // Resource paths are case-sensitive, so "png" has to become "PNG" to match the folder.
    const QString prefix = type.toString().toUpper();
    QDirIterator it(u":/"_s + prefix, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    names.sort();
    return names;
}

QList<QImage> LoadImageList(ImageList list) {
    switch (list) {
    case ImageList::DefaultImages:
        return ListFromResources(u"defaultimages"_s, 1);
    case ImageList::Pixel: {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::transparent);
        return {pixel};
    }
    case ImageList::Ranks:
        return ListFromResources(u"ranks"_s, 22);
    case ImageList::Menu:
        return ListFromResources(u"menu"_s, 7);
    case ImageList::Icons:
        return ListFromResources(u"icons"_s, 49);
    }
    return {};
}
