/*
 * Registers `Open` for both schemes and removes it on destruction, so that no call reaches a
 * recorder that is gone.
 */
#include "tests/support/urlrecorder.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

UrlRecorder::UrlRecorder() {
    for (const QString &scheme : {u"http"_s, u"https"_s})
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlRecorder::~UrlRecorder() {
    for (const QString &scheme : {u"http"_s, u"https"_s})
        QDesktopServices::unsetUrlHandler(scheme);
}
