#include "presentation/overviewtab.h"

#include "shell/namedwidget.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

OverviewTab::OverviewTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsInfos"_s);

    QGroupBox *rank = NamedGroupBox(this, u"gbGrade"_s, u"BFHQ_1_rank"_s);
    QGroupBox *personal = NamedGroupBox(this, u"gbBFHQ_1_personalinfo"_s, u"BFHQ_1_personalinfo"_s);
    QGroupBox *infos = NamedGroupBox(this, u"gbInfos"_s, QString());
    QGroupBox *mostPlayed = NamedGroupBox(this, u"gbBFHQ_2_mostplayed"_s, u"BFHQ_2_mostplayed"_s);
    QGroupBox *latest = NamedGroupBox(this, u"gbBFHQ_4_latest3awards"_s, u"BFHQ_4_latestawards"_s);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(rank, 0, 0);
    layout->addWidget(personal, 0, 1);
    layout->addWidget(infos, 0, 2, 2, 1);
    layout->addWidget(mostPlayed, 1, 0, 1, 2);
    layout->addWidget(latest, 2, 0, 1, 3);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 4);
    layout->setColumnStretch(2, 4);
    layout->setRowStretch(0, 5);
    layout->setRowStretch(1, 4);
    layout->setRowStretch(2, 2);
}
