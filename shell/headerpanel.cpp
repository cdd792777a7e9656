#include "shell/headerpanel.h"

#include "shell/versioninfo.h"
#include "widgets/namedwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

HeaderPanel::HeaderPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"pnlHeader"_s);
    m_name = NamedWidget<QLabel>(this, u"lblProductName"_s);
    m_name->setText(QString::fromUtf8(SENTREL_PRODUCT_NAME).toUpper());
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(12, 6, 8, 6);
    m_layout->addWidget(m_name);
    m_layout->addStretch(1);
}

void HeaderPanel::Arrange(QWidget *logos, QWidget *profileBox) {
    m_layout->addWidget(logos);
    m_layout->addSpacing(12);
    m_layout->addWidget(profileBox);
    FitName();
}

bool HeaderPanel::event(QEvent *event) {
    const bool handled = QWidget::event(event);
    // A new width, or new least widths (a style, a font, texts in another language).
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        FitName();
    return handled;
}

void HeaderPanel::FitName() {
    // Shown whole or not at all. What the row needs with the name does not depend on whether it shows, so a width
    // near the limit cannot make it come and go.
    int needed = m_layout->minimumSize().width();
    if (m_name->isHidden())
        needed += m_name->minimumSizeHint().width() + m_layout->spacing();
    const bool fits = width() >= needed;
    if (m_name->isHidden() == fits)
        m_name->setVisible(fits);
}
