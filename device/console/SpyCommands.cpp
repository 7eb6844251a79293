/*
 * Turns the words of a `spy` command into calls on the spy that the device's window state holds,
 * and prints what that spy has kept. Spy chooses the path by the first word after the command; a
 * word other than log, off and clear is taken as a window selector and goes to Start. Nothing is
 * stored here between commands: roots and logs live in the window state and are reached through a
 * WindowLock. Window words are resolved before the lock for the work itself is taken, and a
 * selector's error text goes back to the user as it stands.
 */
#include "device/console/SpyCommands.h"

#include "device/console/MessageNames.h"
#include "device/console/WindowSelector.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/User.h"
#include "platform/user/WindowLock.h"

#include <cstdio>
#include <sstream>

namespace travona {

namespace {

using Args = Console::Args;

constexpr std::string_view kUsage = "spy WINDOW [--children] [--only MSG,...] | spy off WINDOW | "
                                    "spy log [WINDOW] [--since SEQ] | spy clear [WINDOW]";

// Only the low 32 bits are kept, so a 64-bit lParam of -1 prints as 0xFFFFFFFF. The text is thus
// always ten characters and fits the buffer.
std::string Hex32(std::uint64_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value & 0xFFFFFFFFu));
    return text;
}

ConsoleResult Usage() { return Fail("Usage: " + std::string(kUsage) + "."); }

// Splits the list at commas and stops at the first word that is no message, returning the error
// text instead of a partial list. For "WM_PAINT,0x0401" (15 characters) the first word ends at 8,
// the second runs from 9 to 15, and start = 16 ends the loop. Because the loop runs while start
// equals the size too, an empty list or a trailing comma still puts an empty word to the lookup.
std::variant<std::vector<ce::UINT>, std::string> ParseOnly(const std::string& list) {
    std::vector<ce::UINT> messages;
    std::size_t start = 0;
    while (start <= list.size()) {
        // find gives npos, the largest size, when no comma is left; min turns that into the end of
        // the list.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string word = list.substr(start, comma - start);
        const auto message = MessageByName(word);
        if (!message)
            return "--only takes message names or numbers separated by commas, such as WM_PAINT,0x0401; \"" + word +
                   "\" is neither.";
        messages.push_back(*message);
        start = comma + 1;
    }
    return messages;
}

// Every option is read before the spy is touched, so a mistyped word changes nothing. A repeated
// --only replaces the earlier list, and without one the list stays empty.
ConsoleResult Start(Console& c, const Args& a) {
    const auto window = SelectWindow(a[1]);
    if (const auto* error = std::get_if<std::string>(&window))
        return Fail(*error);
    ce::SpyScope scope = ce::SpyScope::Window;
    std::vector<ce::UINT> only;
    for (std::size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--children") {
            scope = ce::SpyScope::WithDescendants;
        } else if (a[i] == "--only" && i + 1 < a.size()) {
            auto parsed = ParseOnly(a[++i]);
            if (const auto* error = std::get_if<std::string>(&parsed))
                return Fail(*error);
            only = std::get<std::vector<ce::UINT>>(std::move(parsed));
        } else {
            return Usage();
        }
    }
    ce::WindowLock(c.device())->spy.Start(std::get<ce::HWND>(window), scope, std::move(only));
    return Ok();
}

// A window named by its handle alone may be gone and still have a log to read.
std::variant<ce::HWND, std::string> LoggedWindow(Console& c, const std::string& selector) {
    if (selector.starts_with("0x")) {
        // Zero is the null handle and a larger number would be cut by the cast, so both fall
        // through to SelectWindow, as does a handle without a log.
        if (const auto number = ParseNumber(selector); number && *number > 0 && *number <= 0xFFFFFFFFLL) {
            const ce::HWND hwnd{static_cast<std::uint32_t>(*number)};
            // The temporary lock ends with this condition, so it is not held during SelectWindow
            // below.
            if (ce::WindowLock(c.device())->spy.Has(hwnd))
                return hwnd;
        }
    }
    auto window = SelectWindow(selector);
    if (const auto* error = std::get_if<std::string>(&window))
        return *error;
    return std::get<ce::HWND>(window);
}

// The caller must hold the window lock, since the window is looked up in the live state. A log can
// outlast its window; "-" then fills the class column.
std::string ClassOf(const ce::WindowState& wm, ce::HWND hwnd) {
    const ce::Window* w = wm.Find(hwnd);
    return w ? ce::WideToUtf8(w->window_class->name) : "-";
}

// --since does two things: it limits the messages and it turns on the sequence column. `spy log
// --since 0` therefore asks for the same messages as plain `spy log`, but with the numbers that a
// later --since needs.
ConsoleResult Log(Console& c, const Args& a) {
    std::optional<ce::HWND> root;
    std::optional<std::uint64_t> since;
    for (std::size_t i = 2; i < a.size(); ++i) {
        if (a[i] == "--since" && i + 1 < a.size()) {
            const auto number = ParseNumber(a[++i]);
            if (!number || *number < 0)
                return Fail("--since takes a sequence number from an earlier spy log --since.");
            since = static_cast<std::uint64_t>(*number);
        } else if (!root) {
            auto window = LoggedWindow(c, a[i]);
            if (const auto* error = std::get_if<std::string>(&window))
                return Fail(*error);
            root = std::get<ce::HWND>(window);
        } else {
            return Usage();
        }
    }
    // One lock covers the whole listing, so that the log and the class names looked up for it come
    // from the same window state.
    ce::WindowLock lock(c.device());
    const ce::WindowState& wm = *lock;
    // SelectWindow also finds windows that nobody spies on, so the root has to be checked here.
    if (root && !wm.spy.Has(*root))
        return Fail("Nothing spies on " + Hex32(root->value) + "; spy WINDOW starts it.");
    std::ostringstream out;
    for (const ce::SpiedMessage& m : wm.spy.Log(root, since.value_or(0))) {
        if (since)
            out << m.sequence << ' ';
        out << m.time << ' ' << Hex32(m.hwnd.value) << ' ' << ClassOf(wm, m.hwnd) << ' ' << MessageName(m.message)
            << ' ' << Hex32(m.wParam) << ' ' << Hex32(static_cast<std::uint64_t>(m.lParam));
        if (m.result)
            out << " -> " << Hex32(static_cast<std::uint64_t>(*m.result));
        out << '\n';
    }
    return Ok(out.str());
}

ConsoleResult Spy(Console& c, const Args& a) {
    if (a.size() == 1) {
        ce::WindowLock lock(c.device());
        std::ostringstream out;
        for (const ce::HWND root : lock->spy.Roots())
            out << Hex32(root.value) << ' ' << ClassOf(*lock, root) << ' '
                << (lock->spy.Running(root) ? "on" : "off") << '\n';
        return Ok(out.str());
    }
    if (a[1] == "log")
        return Log(c, a);
    if (a[1] == "off" || a[1] == "clear") {
        // clear may leave the window out but off may not; this check is what guarantees that root
        // is set when Stop dereferences it below.
        if (a.size() > 3 || (a[1] == "off" && a.size() != 3))
            return Usage();
        std::optional<ce::HWND> root;
        if (a.size() == 3) {
            auto window = LoggedWindow(c, a[2]);
            if (const auto* error = std::get_if<std::string>(&window))
                return Fail(*error);
            root = std::get<ce::HWND>(window);
        }
        ce::WindowLock lock(c.device());
        if (a[1] == "clear") {
            lock->spy.Clear(root);
            return Ok();
        }
        if (!lock->spy.Stop(*root))
            return Fail("Nothing spies on " + a[2] + ".");
        return Ok();
    }
    return Start(c, a);
}

} // namespace

void RegisterSpyCommands(Console& console) {
    console.Register(
        {"spy", std::string(kUsage) +
                    "\nLogs every message that reaches a window's procedure (with --children, its descendants' "
                    "too), sent or posted, with the device time and a sent message's result; the last 10000 per "
                    "window. spy log prints TIME WINDOW CLASS MSG WPARAM LPARAM [-> RESULT], with --since SEQ only "
                    "later ones, each after its sequence number. spy alone lists the spied windows.",
         Spy});
}

} // namespace travona
