/*
 * Checks the words of a console command and turns them into stylus, key or character input. Stylus
 * and key commands inject into the console's device, which leaves the choice of the receiving
 * window to the platform, while text posts straight to the window that has the focus. A handler
 * checks its words before it injects or posts, so a refused command has no partial effect.
 * RegisterInputCommands ties the handlers to their names and help.
 */
#include "device/console/InputCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"

namespace travona {

namespace {

using Args = Console::Args;

// Both ends are accepted. The error in Key and the help of `key` spell out the same 1 and 254, so
// change them together.
constexpr long long kFirstKey = 1;
constexpr long long kLastKey = 254;

// A point on the screen as it is now; a point off it would reach no window the phone could have.
ConsoleResult ParsePoint(const std::string& command, const Args& args, ce::POINT& point) {
    const int width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    const int height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
    // args[0] is the command's own name, so X and Y make three words. The size test comes before
    // the indexing, and a wrong count ends in the same error as a word that is no number.
    const auto x = args.size() == 3 ? ParseNumber(args[1]) : std::nullopt;
    const auto y = args.size() == 3 ? ParseNumber(args[2]) : std::nullopt;
    if (!x || !y)
        return Fail(command + " takes X and Y in screen pixels.");
    // The range is tested on the wide values, before the cast to LONG could cut them. On a 240x320
    // screen X 239 passes and X 240 is refused.
    if (*x < 0 || *y < 0 || *x >= width || *y >= height)
        return Fail(command + " takes a point on the " + std::to_string(width) + "x" + std::to_string(height) +
                    " screen: X from 0 to " + std::to_string(width - 1) + ", Y from 0 to " +
                    std::to_string(height - 1) + ".");
    point = ce::POINT{static_cast<ce::LONG>(*x), static_cast<ce::LONG>(*y)};
    return Ok();
}

// The returned handler runs long after this call has ended, so it holds its own copies of the
// action and of the name used in errors.
Console::Handler Stylus(ce::StylusAction action, std::string command) {
    return [action, command](Console& c, const Args& a) {
        ce::POINT point{};
        if (ConsoleResult parsed = ParsePoint(command, a, point); !parsed.ok)
            return parsed;
        ce::InjectStylus(c.device(), action, point);
        return Ok();
    };
}

ConsoleResult Tap(Console& c, const Args& a) {
    ce::POINT point{};
    if (ConsoleResult parsed = ParsePoint("tap", a, point); !parsed.ok)
        return parsed;
    ce::InjectStylus(c.device(), ce::StylusAction::Down, point);
    ce::InjectStylus(c.device(), ce::StylusAction::Up, point);
    return Ok();
}

ConsoleResult Key(Console& c, const Args& a) {
    // The code is checked before the third word, so `key 0 sideways` complains about the code.
    auto vk = a.size() == 2 || a.size() == 3 ? ParseNumber(a[1]) : std::nullopt;
    if (!vk || *vk < kFirstKey || *vk > kLastKey)
        return Fail("key takes a virtual-key code from 1 to 254, and down or up to press or release only.");
    const auto key = static_cast<ce::UINT>(*vk);
    // A key held down repeats its press, as the hardware does: `key VK down` again is the repeat.
    if (a.size() == 3) {
        if (a[2] != "down" && a[2] != "up")
            return Fail("key takes down or up after the key code, or nothing to press and release it.");
        ce::InjectKey(c.device(), key, a[2] == "down" ? ce::KeyAction::Down : ce::KeyAction::Up);
        return Ok();
    }
    ce::InjectKey(c.device(), key, ce::KeyAction::Down);
    ce::InjectKey(c.device(), key, ce::KeyAction::Up);
    return Ok();
}

// Typed text reaches the focused window one character at a time, as the keyboard's characters do.
ConsoleResult Text(Console&, const Args& a) {
    if (a.size() != 2)
        return Fail("text takes TEXT, one word; quote text with blanks: text \"two words\".");
    const ce::HWND focus = ce::GetFocus();
    if (!focus)
        return Fail("text needs a window with the focus; tap an edit box first.");
    // Each UTF-16 unit is one message, so a character outside the basic plane arrives as two. The
    // messages are queued, and the command returns without waiting for the window to handle them.
    for (const char16_t unit : ce::Utf8ToWide(a[1]))
        ce::PostMessage(focus, ce::WM_CHAR, unit, 1);
    return Ok();
}

} // namespace

void RegisterInputCommands(Console& console) {
    console.Register({"tap", "tap X Y\nThe stylus down and up at one point of the screen, in screen pixels.", Tap});
    console.Register({"down", "down X Y\nThe stylus touches the screen.", Stylus(ce::StylusAction::Down, "down")});
    console.Register({"move", "move X Y\nThe stylus moves while it touches the screen.",
                      Stylus(ce::StylusAction::Move, "move")});
    console.Register({"up", "up X Y\nThe stylus leaves the screen.", Stylus(ce::StylusAction::Up, "up")});
    console.Register({"key", "key VK [down|up]\nPresses and releases a hardware key by its virtual-key code (1 to 254), "
                             "such as 0x70 for the left soft key or 0xC1 for the first application button. With down "
                             "it only presses the key (again: the key repeats, as when held); with up it releases it.",
                      Key});
    console.Register({"text", "text TEXT\nTypes TEXT into the window that has the focus, one character (WM_CHAR) at a "
                              "time as a keyboard would.",
                      Text});
}

} // namespace travona
