#pragma once

#include <QColor>
#include <QIcon>

// The glyphs of the window's tool buttons, drawn in code in the window's khaki so they need no picture files.

enum class ToolGlyph { Save, Open, Copy, Fetch, Search, Clear, Up, Down, Add, Remove };

QIcon ToolIcon(ToolGlyph glyph, const QColor &colour = QColor(0xd8, 0xcf, 0xa8));
