#pragma once

#include <QWidget>

// Pauses a widget's painting for a scope, so that a fill paints once when it is done. Only a pause set on the widget
// itself outlasts the scope: one it merely inherited from a paused parent must end with the parent's, or the widget
// would stay blank.
class PaintingPause final {
public:
    explicit PaintingPause(QWidget *widget)
        : m_widget(widget)
        , m_pausedHere(widget->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        m_widget->setUpdatesEnabled(false);
    }
    ~PaintingPause() {
        if (!m_pausedHere)
            m_widget->setUpdatesEnabled(true);
    }
    Q_DISABLE_COPY_MOVE(PaintingPause)

private:
    QWidget *m_widget;
    bool m_pausedHere;
};
