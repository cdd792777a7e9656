#include "gamedata/thumbnailplacement.h"

#include <algorithm>

using namespace Qt::StringLiterals;

std::optional<QString> ThumbnailPlacement::ResourceName(const QString &key, bool showHint) {
    if (!showHint)
        return std::nullopt;
    // Weapon category 13 has no thumbnail of its own; it is the expansion's third item.
    if (key.compare(u"w13"_s, Qt::CaseInsensitive) == 0)
        return u"sf2"_s;
    return key;
}

QPoint ThumbnailPlacement::PanelPosition(QPoint mouse, QSize panel, QSize client, std::optional<RowBand> row) {
    int left = mouse.x() + kMouseOffset;
    if (mouse.x() + panel.width() + kMouseOffset > client.width())
        left = mouse.x() - panel.width() - kMouseOffset;
    // The row the pointer is on stays readable: the panel lies past its edge rather than over it.
    const int below = row ? std::max(mouse.y(), row->bottom) : mouse.y();
    const int above = row ? std::min(mouse.y(), row->top) : mouse.y();
    int top = below + kMouseOffset;
    if (below + panel.height() + kMouseOffset > client.height())
        top = above - panel.height() - kMouseOffset;
    return {left, top};
}

ThumbnailPlacement::Move ThumbnailPlacement::Hover(QPoint mouse, QSize panel, QSize client,
                                                   std::optional<RowBand> row) {
    m_position = PanelPosition(mouse, panel, client, row);
    const bool elsewhere = m_position.x() != m_remembered.x() && m_position.y() != m_remembered.y();
    const bool show = elsewhere || m_visible;
    m_visible = show;
    return {m_position, show};
}

void ThumbnailPlacement::AutoHidden() {
    m_visible = false;
    m_remembered = m_position;
}

void ThumbnailPlacement::Hidden() {
    m_visible = false;
}
