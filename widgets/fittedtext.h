#pragma once

#include <QFontMetrics>
#include <QString>

/// `text` as it fits in `width`: whole when its advance fits, else elided. Eliding alone measures a little wider than
/// the advance, and would shorten many a text that fits exactly in a width measured from it.
inline QString FittedText(const QFontMetrics &metrics, const QString &text, int width,
                          Qt::TextElideMode mode = Qt::ElideRight) {
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, mode, width);
}
