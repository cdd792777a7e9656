#include "presentation/statstab.h"

#include "widgets/namedwidget.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One page per table; the page's caption is the table's key, which its chart also takes as title.
QTabWidget *TablePages(QWidget *parent, const QString &name, const QStringList &tableKeys) {
    auto *pages = NamedWidget<QTabWidget>(parent, name);
    for (const QString &key : tableKeys) {
        auto *page = NamedWidget<QWidget>(pages, u"ts"_s + key);
        pages->addTab(page, key);
    }
    return pages;
}

} // namespace

StatsTab::StatsTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsStatistics"_s);

    auto *lists = new QVBoxLayout;
    lists->setSpacing(8);
    lists->addWidget(NamedGroupBox(this, u"gbBFHQ_2_playerstats"_s, u"BFHQ_2_playerstats"_s), 5);
    // The opponent and victim lists hold one player each.
    for (const QString &key : {u"BFHQ_2_opponent"_s, u"BFHQ_2_victim"_s}) {
        QGroupBox *box = NamedGroupBox(this, u"gb"_s + key, key);
        box->setMinimumHeight(56);
        lists->addWidget(box, 1);
    }
    lists->addWidget(NamedGroupBox(this, u"gbBFHQ_2_teamwork"_s, u"BFHQ_2_teamwork"_s), 5);
    lists->addWidget(NamedGroupBox(this, u"gbBFHQ_2_combat"_s, u"BFHQ_2_combat"_s), 5);

    auto *tables = new QVBoxLayout;
    tables->setSpacing(8);
    tables->addWidget(TablePages(this, u"pcArmiesAndMap"_s, {u"BFHQ_2_armystats"_s, u"BFHQ_2_mapstats"_s}), 1);
    tables->addWidget(TablePages(this, u"pcStats"_s,
                                 {u"BFHQ_2_handweapons"_s, u"BFHQ_2_kits"_s, u"BFHQ_2_vcat"_s, u"MODDESC_XP_TITLE"_s}),
                      1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(lists, 3);
    layout->addLayout(tables, 7);
}
