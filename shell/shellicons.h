#pragma once

#include <QIcon>

// The program's icon, and the glyphs of the window's own commands, drawn like the other tool glyphs.

enum class ShellGlyph {
    About,
    Options,
    Play,
    PlayExpansion,
    ScreenShot,
    TransparencyOn,
    TransparencyOff,
    Web,
    Help,
    Magnify,
    SelectAll,
};

QIcon ShellIcon(ShellGlyph glyph);

/// The program's icon at every size the resources hold.
QIcon AppIcon();
