/*
 * Answers a tray click from the window's state and one stamp, set back a second so that it stops
 * counting as fresh.
 */
#include "shell/trayclickrule.h"

TrayClickRule::Action TrayClickRule::Click(bool windowShown, bool windowActive, const QDateTime &now) {
    Action action = Action::Show;
    if (windowShown) {
        const bool justDeactivated = m_stamp.isValid() && qAbs(m_stamp.msecsTo(now)) < 1000;
        if (windowActive || justDeactivated)
            action = Action::Hide;
    }
    m_stamp = now.addSecs(-1);
    return action;
}
