#pragma once
// The running tasks: the visible, titled top-level windows of other programs, top of the z-order
// first, without the shell's own windows and the system's fixed titles and classes. A program's
// "Dialog" that shares its main window's title stands in for it.

#include "platform/kernel/Types.h"

#include <string>
#include <vector>

namespace taskwarden {

struct TaskRecord {
    ce::HWND window;
    ce::DWORD processId = 0;
    std::u16string title;      // at most 63 characters, as read
    std::u16string className;  // at most 63 characters
    std::u16string modulePath; // empty when it cannot be read
};

// `self` is Taskwarden's own main window, which is never listed.
std::vector<TaskRecord> EnumerateTasks(ce::HWND self);

} // namespace taskwarden
