#pragma once

#include <QWidget>

// The awards page, "BFHQ_4" (tsAwards): the badge, medal and ribbon boards of each game, the selected award, the
// latest awards strip and the two unlock boards.
class AwardsTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AwardsTab)

public:
    explicit AwardsTab(QWidget *parent = nullptr);
};
