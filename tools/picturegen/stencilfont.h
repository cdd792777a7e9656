#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QStringView>

class QColor;
class QPainter;

// A small stroked capital font on a 4 x 6 grid. Pictures drawn with it look the same on every machine and need no
// font database, so the sample image store can draw them under a plain QCoreApplication.

/// Outline (already stroked, ready to fill) of the text set on one line, its top-left at `origin`, capitals
/// `height` high. Lower-case letters are drawn as capitals; characters without a glyph leave a blank.
QPainterPath StencilTextPath(QStringView text, QPointF origin, qreal height);

/// Advance width of the text at the given capital height.
qreal StencilTextWidth(QStringView text, qreal height);

/// Draws the text as large as fits in `box` (never taller than `maxHeight`), aligned as asked, with a dark shadow
/// one stroke below so it stays legible on any background.
void DrawStencilText(QPainter &painter, const QRectF &box, QStringView text, const QColor &ink, Qt::Alignment alignment,
                     qreal maxHeight);
