// The taskbar sends the window of a taskbar button an undocumented message when the button is right-clicked
// (0x0313, before the system menu opens); eating it lets the program show its own menu instead.

#include "shell/taskbarhook.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <utility>

namespace {

constexpr UINT kTaskBarMenuRequest = 0x0313;

class SystemMenuFilter final : public QAbstractNativeEventFilter, public TaskBarHook {
public:
    explicit SystemMenuFilter(std::function<void()> popup)
        : m_popup(std::move(popup)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~SystemMenuFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    // Every event type a Windows application sees here ("windows_generic_MSG", "windows_dispatcher_MSG") is a MSG.
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *result) override {
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != kTaskBarMenuRequest)
            return false;
        m_popup();
        *result = 0;
        return true;
    }

private:
    std::function<void()> m_popup;
};

} // namespace

std::unique_ptr<TaskBarHook> AttachTaskBarHook(std::function<void()> popup) {
    if (!QCoreApplication::instance())
        return nullptr;
    return std::make_unique<SystemMenuFilter>(std::move(popup));
}
