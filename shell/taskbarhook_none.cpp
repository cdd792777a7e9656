// Desktops other than Windows give a taskbar entry their own menu and never ask the program for one.

#include "shell/taskbarhook.h"

std::unique_ptr<TaskBarHook> AttachTaskBarHook(std::function<void()>) {
    return nullptr;
}
