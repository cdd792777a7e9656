/*
 * Builds the rows shared by the option groups and lets the caption beside a check box act for the
 * box. CheckBoxCaption installs the panel as the label's event filter and records the pair in
 * m_captionBoxes. When the mouse is released over such a label, eventFilter finds the box there
 * and clicks it.
 */
#include "shell/optionspanel.h"

#include "widgets/namedwidget.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

// Blank or non-numeric text leaves ok false. With lowest 1, "2121 " gives 2121, while "", "0" and
// "70000" give the fallback.
int PortFromText(const QString &text, int fallback, int lowest) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= lowest && port <= 65535 ? port : fallback;
}

QLabel *OptionsPanel::CheckBoxCaption(QCheckBox *box, const QString &name, const QString &caption) {
    auto *label = NamedWidget<QLabel>(this, name);
    label->setText(caption);
    label->installEventFilter(this);
    m_captionBoxes.insert(label, box);
    return label;
}

void OptionsPanel::AddFieldRow(QFormLayout *layout, const QString &name, const QString &caption, QWidget *field) {
    auto *label = NamedWidget<QLabel>(this, name);
    label->setText(caption);
    label->setBuddy(field);
    layout->addRow(label, field);
}

QHBoxLayout *OptionsPanel::CheckRow(QCheckBox *box, QLabel *caption) {
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(box);
    row->addWidget(caption);
    row->addStretch(1);
    return row;
}

bool OptionsPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        // value() gives null for an object that was never registered, so its events go on to
        // QGroupBox.
        QCheckBox *box = m_captionBoxes.value(watched);
        if (box && box->isEnabled() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            box->click();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
