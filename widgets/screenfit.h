#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

/// The height below which a dense page (overview, statistics, awards) scrolls: what it has in a window of the
/// designed width on a 1366 x 768 screen.
inline constexpr int kScrollingPageHeight = 580;

// A top-level window on the screens players have: a laptop's 1366 x 768 leaves less room than the window's
// designed size, and a window taller than the screen has its title bar and status bar out of reach.

/// The frame a window manager is expected to add round a window, before the real one is known (it is only once the
/// window is shown): a title bar and thin borders.
inline constexpr QMargins kExpectedWindowFrame(4, 32, 4, 4);

/// Where a window of `wanted` size opens on a screen whose free area is `available`: its size, frame included,
/// within that area (never below `minimum` unless the area itself is smaller), centred in it.
QRect FittedWindowGeometry(const QSize &wanted, const QSize &minimum, const QRect &available,
                           const QMargins &frame = kExpectedWindowFrame);

/// The smallest size a window may be made on that area: `minimum`, or less where the area is smaller.
QSize FittedMinimumSize(const QSize &minimum, const QRect &available, const QMargins &frame = kExpectedWindowFrame);

/// Sizes and places `window` by FittedWindowGeometry on the screen it opens on, its minimum size included.
void FitWindowToScreen(QWidget *window, const QSize &wanted, const QSize &minimum);

/// Lays `page` out in a vertical scroll area of its own: shorter than `minimumHeight`, the page scrolls rather than
/// squeezing its controls into slivers or over each other. Returns the widget to give the page's layout to.
QWidget *ScrollingPageContent(QWidget *page, int minimumHeight = kScrollingPageHeight);
