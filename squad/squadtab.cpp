#include "squad/squadtab.h"

#include "widgets/namedwidget.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

SquadTab::SquadTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsSquad"_s);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(NamedGroupBox(this, u"gbSquadMembers"_s, u"HEADER_players"_s), 1);
    layout->addWidget(NamedGroupBox(this, u"gbSquadMembersScores"_s, u"HEADER_scoreboard"_s), 2);
}
