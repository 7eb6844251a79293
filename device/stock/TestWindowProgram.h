#pragma once
// A test window for scripts and tests (the console's `window open`): a device process that registers
// a window class itself (any name, "Dialog" and "Static" too), shows one top-level window of that
// class and title in front, and records what it is asked to do in the stand-ins' log, as
//   window "TITLE" MSG WPARAM LPARAM
// for WM_CLOSE, WM_ACTIVATE, WM_COMMAND, WM_KEYDOWN, WM_KEYUP and every message at or above WM_USER.
// WM_CLOSE ends it, unless it was opened to keep its window (a program that asks before closing).
//
// Its command line, which only the console writes: the extended style in hexadecimal, "keep" or
// "close", the class, U+0001 and the title.

#include "platform/kernel/Types.h"

#include <optional>
#include <string>

namespace travona::stock {

inline constexpr const char16_t* kTestWindowImage = u"testwindow";
inline constexpr const char16_t* kTestWindowFolder = u"\\Test Windows";

struct TestWindowRequest {
    std::u16string window_class;
    std::u16string title;
    ce::DWORD ex_style = 0;
    bool keep = false;
};

std::u16string TestWindowCommandLine(const TestWindowRequest& request);
std::optional<TestWindowRequest> ParseTestWindowCommandLine(const std::u16string& commandLine);

// The stand-in log's name for a test window: `window "TITLE"`, the title quoted as `windows` does.
std::string TestWindowLogName(const std::u16string& title);

int TestWindowMain(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);

} // namespace travona::stock
