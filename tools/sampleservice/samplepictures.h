#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// Every picture key the program asks the image store for, each with a drawing of its own.

struct SamplePicture {
    QString key;
    bool png = false; ///< ranks and awards are PNG pictures, everything else JPEG
    std::function<QImage()> draw;
};

std::vector<SamplePicture> SamplePictures();
