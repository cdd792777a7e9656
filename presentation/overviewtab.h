#pragma once

#include <QWidget>

// The first page, "BFHQ_1" (tsInfos): rank, personal information, the detail view, the most played items and the
// four latest awards.
class OverviewTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverviewTab)

public:
    explicit OverviewTab(QWidget *parent = nullptr);
};
