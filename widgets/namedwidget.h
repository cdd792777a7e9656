#pragma once

#include <QGroupBox>
#include <QString>

// Controls built in code get their documented name right away, so translation and tests find them.

template <class Widget> Widget *NamedWidget(QWidget *parent, const QString &name) {
    auto *widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

/// A group box whose title is its catalogue key until the window is translated.
inline QGroupBox *NamedGroupBox(QWidget *parent, const QString &name, const QString &titleKey) {
    auto *box = NamedWidget<QGroupBox>(parent, name);
    box->setTitle(titleKey);
    return box;
}
