#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

// The look shared by the built-in pictures and the sample image store: dark olive or steel tiles, light stencil
// lettering and plain vector silhouettes.

struct TilePalette {
    QColor top;
    QColor bottom;
    QColor ink;
    QColor accent;
};

TilePalette OlivePalette();
TilePalette SteelPalette();
/// Colours of army 0 to 9 (our own pairs, not any nation's colours).
TilePalette ArmyPalette(int army);

// Labels written on the pictures.
QString KitLabel(int kit);
QString WeaponLabel(int category);
QString VehicleLabel(int category);
QString ArmyLabel(int army);
QString GadgetLabel(int gadget);
QString TeamworkLabel(int row);
/// Level name of a map id, in capitals; empty for an unknown id.
QString MapLabel(int mapId);
/// The map ids that have a name, in id order.
QList<int> KnownMapIds();

void PaintTileBackground(QPainter &painter, const QRectF &box, const TilePalette &palette);

/// A tile with a silhouette above a label; `corner` is a small tag in the top-left corner.
QImage SymbolTile(QSize size, const TilePalette &palette, const QPainterPath &symbol, const QString &label,
                  const QString &corner = {});
/// A made-up topographic map for a map id, with its name on a band at the bottom when `label` is set.
QImage MapTile(QSize size, int mapId, bool label);
/// An army's colours and device; with `label`, its name below the device.
QImage ArmyFlag(QSize size, int army, bool label);
/// A soldier of an army carrying the kit's gear, the variant naming the weapon or tool in his hands.
/// The weapon category a kit's soldier carries as its main weapon (variant 0) or its second one (variant 1).
int KitWeaponCategory(int kit, bool second);
QImage SoldierPicture(QSize size, int army, int kit, const QString &variant);
QImage LoadingBackground(QSize size);
/// A logo-like tile of our own: an emblem at the left, a title and a subtitle.
QImage LogoTile(QSize size, const QPainterPath &emblem, const QString &title, const QString &subtitle,
                const TilePalette &palette);

/// Rank insignia 0 to 21 on a transparent picture.
QImage RankPicture(QSize size, int rank);
/// A badge; level 1 to 3 earned (bronze, silver, gold), 0 not earned yet.
QImage BadgePicture(QSize size, const QString &id, int level);
QImage MedalPicture(QSize size, const QString &id, bool earned);
QImage RibbonPicture(QSize size, const QString &id, bool earned);

/// The same picture in dim greys, alpha kept.
QImage Dimmed(const QImage &image);
/// Stable small hash of a text, for choosing colours and devices.
quint32 TextHash(const QString &text);

// The 16 x 16 icon lists.
/// The shared list of the statistics lists; a null image for the indexes no list uses.
QImage StatIcon(int index);
constexpr int kStatIconCount = 49;
QImage RankIcon(int rank);
constexpr int kRankCount = 22;
/// The tray and taskbar menu pictures; a null image for the indexes no menu uses.
QImage MenuIcon(int index);
constexpr int kMenuIconCount = 7;
/// What stands in for a web picture that could not be fetched.
QImage DefaultPicture(QSize size);
