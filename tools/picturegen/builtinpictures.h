#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// The pictures the program carries in its resources, by resource path ("PNG/tamsel", "JPG/M601",
// "imagelists/icons/16"). The build writes each to a file of that name and embeds it.

struct BuiltInPicture {
    QString name;
    QByteArray format; // "PNG" or "JPG"
    QImage image;
};

std::vector<BuiltInPicture> BuiltInPictures();
