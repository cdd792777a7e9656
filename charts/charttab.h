#pragma once

#include <QWidget>

// The history chart page (tsChart): the stats files to chart beside the chart and its value lists.
class ChartTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartTab)

public:
    explicit ChartTab(QWidget *parent = nullptr);
};
