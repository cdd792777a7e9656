/*
 * Paints the tile, then the bars, then the chevron into one transparent square image, so each
 * later layer covers the earlier ones. Positions and lengths are fractions of the edge length,
 * with minimum widths in pixels, which lets one routine serve every size. Below 32 pixels it
 * leaves out the inner edge, the bar outlines, the second chevron and the dark stroke behind the
 * gold.
 */
#include "appicon.h"

#include "picturepainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

QImage AppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const TilePalette palette = OlivePalette();
    const qreal s = size;
    const bool small = size < 32;

    // Tile: a rounded square with the olive gradient, a dark rim and, where there is room, a thin gold edge.
    const QRectF tile(0.5, 0.5, s - 1, s - 1);
    const qreal radius = s * 0.18;
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, palette.top.lighter(120));
    fill.setColorAt(1, palette.bottom);
    painter.setPen(QPen(QColor(8, 10, 6), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, radius, radius);
    if (!small) {
        QColor edge = palette.accent;
        edge.setAlpha(150);
        // The corner radius shrinks by the same inset, which keeps both rounded outlines
        // concentric. At 32 pixels the inset is held at 1.5; at 256 it is 8.
        const qreal inset = std::max(1.5, s / 32);
        painter.setPen(QPen(edge, std::max(1.0, s / 64)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(tile.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }

    // Three rising bars: the statistics.
    const qreal baseline = s * 0.84;
    const qreal left = s * 0.2;
    const qreal barWidth = s * 0.16;
    const qreal gap = s * 0.06;
    const std::array<qreal, 3> heights = {0.26, 0.4, 0.56};
    painter.setPen(small ? Qt::NoPen : QPen(QColor(0, 0, 0, 160), std::max(1.0, s / 64)));
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const qreal x = left + static_cast<qreal>(i) * (barWidth + gap);
        QRectF bar(x, baseline - s * heights[i], barWidth, s * heights[i]);
        // Whole pixel edges keep tiny bars crisp: at 16 pixels the first bar's 3.2 to 5.76 becomes
        // 3 to 6.
        if (small)
            bar = bar.toAlignedRect();
        QLinearGradient shade(bar.topLeft(), bar.topRight());
        shade.setColorAt(0, palette.ink);
        shade.setColorAt(1, palette.ink.darker(125));
        painter.setBrush(shade);
        painter.drawRect(bar);
    }

    // A gold chevron above the short bars: the rank the figures lead to. Two stacked ones where there is room.
    const int chevrons = small ? 1 : 2;
    const qreal arm = s * 0.22;
    const qreal thickness = std::max(2.0, s * 0.075);
    QPainterPath chevron;
    for (int i = 0; i < chevrons; ++i) {
        const qreal top = s * 0.2 + i * thickness * 1.7;
        const qreal centre = s * 0.36;
        chevron.moveTo(centre - arm, top + arm * 0.7);
        chevron.lineTo(centre, top);
        chevron.lineTo(centre + arm, top + arm * 0.7);
    }
    // The chevron is an open path, so a brush would fill the triangle under it.
    painter.setBrush(Qt::NoBrush);
    // The wider dark stroke must come first; what shows beyond the gold becomes its rim, about
    // 0.67 pixels a side at size 64.
    if (!small) {
        painter.setPen(
            QPen(QColor(0, 0, 0, 170), thickness + std::max(1.0, s / 48), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(chevron);
    }
    painter.setPen(QPen(palette.accent, thickness, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(chevron);
    return image;
}
