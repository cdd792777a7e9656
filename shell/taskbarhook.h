#pragma once

#include <functional>
#include <memory>

// Where the platform tells the program that the menu of its taskbar button is wanted, a hook passes that on. One
// implementation per platform; where there is no such request there is nothing to attach to.

class TaskBarHook {
public:
    TaskBarHook() = default;
    virtual ~TaskBarHook() = default;
    TaskBarHook(const TaskBarHook &) = delete;
    TaskBarHook &operator=(const TaskBarHook &) = delete;
};

/// Calls `popup` whenever the taskbar asks for the program's menu, for as long as the hook lives. nullptr where the
/// platform never asks.
std::unique_ptr<TaskBarHook> AttachTaskBarHook(std::function<void()> popup);
