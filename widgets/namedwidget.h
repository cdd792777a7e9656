#pragma once

#include <QGroupBox>
#include <QIcon>
#include <QString>
#include <QToolButton>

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

/// A flat tool button with a glyph of the tool icon size and its hint, as the pages' list commands use.
inline QToolButton *NamedToolButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &icon) {
    auto *button = NamedWidget<QToolButton>(parent, name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    return button;
}
