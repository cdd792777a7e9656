#pragma once

#include <QImage>

/// The program's icon at `size` x `size` pixels: an olive tile with rising bars under a rank chevron, drawn with
/// fewer details at small sizes so that it stays readable in a menu.
QImage AppIcon(int size);
