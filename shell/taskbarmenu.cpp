#include "shell/taskbarmenu.h"

#include "shell/taskbarhook.h"

#include <QCursor>

using namespace Qt::StringLiterals;

namespace {
const TaskBarMenu *g_instance = nullptr;
} // namespace

TaskBarMenu *TaskBarMenu::Create(QWidget *owner, QString *error) {
    if (g_instance) {
        if (error)
            *error = QString::fromUtf16(kSecondInstanceError);
        return nullptr;
    }
    return new TaskBarMenu(owner);
}

TaskBarMenu::TaskBarMenu(QWidget *owner)
    : QMenu(owner) {
    g_instance = this;
    setObjectName(u"TaskBarMenu1"_s);
    // Opened once the platform's message has been handled, as a menu opened inside it would not close properly.
    m_hook = AttachTaskBarHook([this] {
        QMetaObject::invokeMethod(
            this, [this] { popup(QCursor::pos()); }, Qt::QueuedConnection);
    });
}

TaskBarMenu::~TaskBarMenu() {
    m_hook.reset();
    g_instance = nullptr;
}
