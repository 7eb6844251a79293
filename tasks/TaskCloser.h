#pragma once
// Asking windows to close. Nothing is terminated and nothing waits: the requests are posted, and a
// program that asks first or ignores them keeps its window.

#include "platform/kernel/Types.h"

#include <string>

namespace taskwarden {

enum class SpareFirst { No, Yes };

// A media player first gets Ctrl+Q, a dialog IDOK; then every window is deactivated and asked to
// close. `className` is the window's class when the caller already has it, else it is read.
void CloseTask(ce::HWND window);
void CloseTask(ce::HWND window, const std::u16string& className);
// Closes every listed window that the exception list in `programFolder` does not spare, optionally
// sparing the topmost; with nothing listed the Today screen comes to the front.
void CloseTasks(ce::HWND self, const std::u16string& programFolder, SpareFirst spareFirst);

} // namespace taskwarden
