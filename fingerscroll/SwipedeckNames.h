#pragma once
// The names and numbers Swipedeck is known by, and the ones it looks for in other programs.

#include "platform/kernel/Types.h"

#include <cstddef>

namespace swipedeck {

// String resources 1 and 2: the title the start-up check looks for and the hidden window's class.
inline constexpr const char16_t* kTitle = u"Swipedeck";
inline constexpr const char16_t* kWindowClass = u"HALVORASWIPEDECK";
inline constexpr std::size_t kResourceStringChars = 100;

// The hidden window's command that ends the program.
inline constexpr ce::WORD kCommandExit = 1;

inline constexpr const char16_t* kConfigFileName = u"Slidewise.Cfg";
// The converted configuration path must fit this many bytes, its terminator included.
inline constexpr std::size_t kConfigPathBytes = 256;

// The programs the menu-bar strokes start, next to Swipedeck's own executable.
inline constexpr const char16_t* kTaskwardenExe = u"TASKWARDEN.EXE";
inline constexpr const char16_t* kTaskflipExe = u"Taskflip.EXE";
inline constexpr const char16_t* kSiblingArguments = u"320";

inline constexpr int kSpeedLevel = 3;
enum class Inversion { ContentFollowsFinger = 0, Swapped = 1 };

// The watcher's thread priority: the platform's level just above idle.
inline constexpr int kWatcherPriority = 6;
// How long shutdown waits for the watcher and for a running fling.
inline constexpr ce::DWORD kShutdownWaitMs = 1000;

} // namespace swipedeck
