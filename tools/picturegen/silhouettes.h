#pragma once

#include <QPainterPath>
#include <QRectF>

// Vector silhouettes of the things the pictures show, each in its own unit box, filled with the winding rule.
// They are drawn from simple shapes only: nothing is traced from any existing artwork.

/// The path scaled (aspect kept) and centred into `box`.
QPainterPath FitPath(const QPainterPath &path, const QRectF &box);

/// Weapon category 0 to 12, side view facing right.
QPainterPath WeaponSilhouette(int category);
/// Vehicle category 0 to 6, side view facing right (aircraft from above).
QPainterPath VehicleSilhouette(int category);
/// Kit 0 to 6: the emblem of the kit.
QPainterPath KitSymbol(int kit);
/// Expansion gadget 0 to 2: flash grenade, grappling hook, zip-line crossbow.
QPainterPath GadgetSilhouette(int gadget);
/// Teamwork rows 5 to 8: heal, revive, resupply, repair.
QPainterPath TeamworkSymbol(int row);
/// A standing soldier, facing right, arms forward.
QPainterPath SoldierSilhouette();
/// Army emblem 0 to 9: a plain geometric device per army.
QPainterPath ArmyDevice(int army);

QPainterPath StarPath(QPointF centre, qreal outerRadius, int points = 5, qreal innerRatio = 0.42);
QPainterPath PadlockPath();
