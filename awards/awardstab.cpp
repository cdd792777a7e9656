#include "awards/awardstab.h"

#include "widgets/namedwidget.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct BoardGroup {
    QString name;
    QString titleKey;
};

QWidget *BoardPage(QTabWidget *pages, const QString &name, const QString &captionKey, const QList<BoardGroup> &groups) {
    auto *page = NamedWidget<QWidget>(pages, name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    for (const BoardGroup &group : groups)
        layout->addWidget(NamedGroupBox(page, group.name, group.titleKey), 1);
    if (groups.size() < 3)
        layout->addStretch(3 - groups.size());
    pages->addTab(page, captionKey);
    return page;
}

} // namespace

AwardsTab::AwardsTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsAwards"_s);

    auto *boards = NamedWidget<QTabWidget>(this, u"pcBFvsSF"_s);
    BoardPage(boards, u"tsBF"_s, u"SHORTCUT_BATTLEFIELD2"_s,
              {{u"gbBFHQ_4_badges"_s, u"BFHQ_4_badges"_s},
               {u"gbBFHQ_4_medals"_s, u"BFHQ_4_medals"_s},
               {u"gbBFHQ_4_ribbons"_s, u"BFHQ_4_ribbons"_s}});
    BoardPage(boards, u"tsSF"_s, u"MODDESC_XP_TITLE"_s,
              {{u"gbSFBFHQ_4_badges"_s, u"BFHQ_4_badges"_s},
               {u"gbSFBFHQ_4_medals"_s, u"BFHQ_4_medals"_s},
               {u"gbSFBFHQ_4_ribbons"_s, u"BFHQ_4_ribbons"_s}});
    BoardPage(boards, u"tsEU"_s, u"Mappack1_name"_s,
              {{u"gbEUBFHQ_4_medals"_s, u"BFHQ_4_medals"_s}, {u"gbEUBFHQ_4_ribbons"_s, u"BFHQ_4_ribbons"_s}});

    QGroupBox *selected = NamedGroupBox(this, u"gbBFHQ_4_selectedaward"_s, u"BFHQ_4_selectedaward"_s);
    QGroupBox *latest = NamedGroupBox(this, u"gbBFHQ_4_latestawards"_s, u"BFHQ_4_latestawards"_s);
    QGroupBox *unlocks = NamedGroupBox(this, u"gbUNLOCK_unlocks"_s, u"UNLOCK_unlocks"_s);
    QGroupBox *sfUnlocks = NamedGroupBox(this, u"gbSFUNLOCK_unlocks"_s, u"UNLOCK_unlocks"_s);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(boards, 0, 0);
    layout->addWidget(selected, 0, 1);
    layout->addWidget(latest, 1, 0, 1, 2);
    layout->addWidget(unlocks, 2, 0);
    layout->addWidget(sfUnlocks, 2, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(0, 6);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(2, 2);
}
