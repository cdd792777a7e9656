#pragma once

#include <QMenu>

#include <memory>

class TaskBarHook;

// The menu of the program's taskbar button (TTaskBarMenu), in place of the platform's own. Only one may exist in a
// process, as it takes over the button. Where the platform never asks the program for that menu it is built all
// the same but never shows by itself.
class TaskBarMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskBarMenu)

public:
    static constexpr const char16_t *kSecondInstanceError =
        u"Only one instance of this component can be used per application!";

    /// The menu, owned by `owner`; nullptr with `error` set when one exists already.
    static TaskBarMenu *Create(QWidget *owner, QString *error = nullptr);
    ~TaskBarMenu() override;

    /// True where the taskbar asks the program for this menu.
    bool IsAttached() const { return m_hook != nullptr; }

private:
    explicit TaskBarMenu(QWidget *owner);

    std::unique_ptr<TaskBarHook> m_hook;
};
