#include "charts/charttab.h"

#include "widgets/namedwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChartTab::ChartTab(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"tsChart"_s);

    auto *sources = new QVBoxLayout;
    sources->setSpacing(8);
    sources->addWidget(NamedGroupBox(this, u"gbXMLFiles"_s, u"XML"_s), 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(sources, 1);
    layout->addStretch(2);
}
