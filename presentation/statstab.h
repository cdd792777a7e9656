#pragma once

#include <QWidget>

// The second page, "BFHQ_2" (tsStatistics): the five two-column lists beside the army, map, weapon, kit, vehicle
// and expansion tables.
class StatsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatsTab)

public:
    explicit StatsTab(QWidget *parent = nullptr);
};
