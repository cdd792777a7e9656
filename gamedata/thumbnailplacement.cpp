#include "gamedata/thumbnailplacement.h"

using namespace Qt::StringLiterals;

std::optional<QString> ThumbnailPlacement::ResourceName(const QString &key, bool showHint) {
    if (!showHint)
        return std::nullopt;
    // Weapon category 13 has no thumbnail of its own; it is the expansion's third item.
    if (key.compare(u"w13"_s, Qt::CaseInsensitive) == 0)
        return u"sf2"_s;
    return key;
}

QPoint ThumbnailPlacement::PanelPosition(QPoint mouse, QSize panel, QSize client) {
    int left = mouse.x() + kMouseOffset;
    if (mouse.x() + panel.width() + kMouseOffset > client.width())
        left = mouse.x() - panel.width() - kMouseOffset;
    int top = mouse.y() + kMouseOffset;
    if (mouse.y() + panel.height() + kMouseOffset > client.height())
        top = mouse.y() - panel.height() - kMouseOffset;
    return {left, top};
}

ThumbnailPlacement::Move ThumbnailPlacement::Hover(QPoint mouse, QSize panel, QSize client) {
    m_position = PanelPosition(mouse, panel, client);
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
