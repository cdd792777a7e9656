#pragma once

#include <QColor>
#include <QIcon>

#include <functional>

class QPainter;

// The glyphs of the window's tool buttons, drawn in code in the window's khaki so they need no picture files.

enum class ToolGlyph { Save, Open, Copy, Fetch, Search, Clear, Up, Down, Add, Remove };

QIcon ToolIcon(ToolGlyph glyph, const QColor &colour = QColor(0xd8, 0xcf, 0xa8));

/// An icon of a glyph that `draw` paints on a 24-unit grid, rendered at a few sizes so it stays crisp at any scale.
QIcon GlyphIcon(const std::function<void(QPainter &)> &draw);
