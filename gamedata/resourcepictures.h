#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QStringView>

// Pictures carried in the program's resources: "PNG" and "JPG" pictures under their names, and the small image
// lists of the window.

/// Decodes the "PNG" resource `name` (any letter case) into `image`. False when there is no such resource or it does
/// not decode; `image` is then left as it was.
bool LoadResourcePng(QStringView name, QImage &image);
/// The same for a "JPG" resource.
bool LoadResourceJpeg(QStringView name, QImage &image);

/// Names of the resources of a type ("PNG" or "JPG"), as they are embedded.
QStringList ResourceNames(QStringView type);

enum class ImageList {
    DefaultImages, ///< imglDefaultImages: the picture shown when a web picture cannot be fetched
    Pixel,         ///< imglPixel: one transparent pixel that blanks a picture
    Ranks,         ///< imglRanks: 16 x 16 insignia, one per rank number 0 to 21
    Menu,          ///< imglSystray: pictures of the tray and taskbar menus
    Icons,         ///< the shared 16 x 16 icons of the statistics lists
};

/// The pictures of an image list by index; indexes no caller uses hold a null image.
QList<QImage> LoadImageList(ImageList list);
