/*
 * Acts as the phone behind the viewer: console commands change a small state, and the screen is
 * painted again from that state. Execute takes the lock, records the command and either answers it
 * or hands it to Stylus or Registry, which rely on that lock. A visible change goes through
 * Redraw, which raises the version and wakes whoever waits on the one condition variable shared by
 * screen changes, exit and the count of waiters. The public methods take the lock themselves, so
 * code that already holds it must not call them.
 */
#include "tests/viewer/FakeBackend.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

namespace travona::viewer::test {

namespace {

constexpr int BATTERY_TOP = 4;
constexpr int BATTERY_BOTTOM = 12;
constexpr int MARGIN = 4;
constexpr int STRIP_INSET = 10;
constexpr int STRIP_HEIGHT = 30;
// Measured from the bottom edge to the top of the strip: on a screen 320 high the strip covers
// rows 280 to 309, with 10 rows free below.
constexpr int STRIP_FROM_BOTTOM = 40;
constexpr int KNOB_WIDTH = 40;
constexpr int PERCENT = 100;
constexpr int RGB_BYTES = 3;

// The whole text has to be a number: "0x1F" gives 31, while "12a", "0x", an empty text and a value
// too large for int give nothing.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(begin, end, value, hex ? 16 : 10);
    if (begin == end || status != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string Join(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line;
}

} // namespace

FakeBackend::FakeBackend(int width, int height) : m_width(width), m_height(height) {
    // Redraw expects the lock to be held, here too. It raises the version from its initial 1, so
    // the first picture already has version 2.
    std::lock_guard guard(m_lock);
    Redraw();
}

std::vector<std::string> FakeBackend::received() {
    std::lock_guard guard(m_lock);
    return m_received;
}

bool FakeBackend::exit_requested() {
    std::lock_guard guard(m_lock);
    return m_exit;
}

void FakeBackend::WaitForExit() {
    // The condition is tested before sleeping, so an exit that came earlier returns at once.
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return m_exit; });
}

void FakeBackend::WaitForWaiters(int count) {
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return m_waiters >= count; });
}

// Needs at least one word, since args.front() is read unchecked. A command is recorded before it
// is examined, so refused ones show up in received() as well.
CommandResult FakeBackend::Execute(const std::vector<std::string>& args) {
    std::lock_guard guard(m_lock);
    m_received.push_back(Join(args));
    const std::string& word = args.front();
    // A missing argument and one that is no number both give nullopt, so a malformed command such
    // as "battery abc" matches no branch and ends as an unknown command.
    auto number = [&](std::size_t i) { return i < args.size() ? Number(args[i]) : std::nullopt; };

    if ((word == "down" || word == "move" || word == "up" || word == "tap") && args.size() == 3 &&
        number(1) && number(2))
        return Stylus(word, *number(1), *number(2));
    if (word == "battery" && args.size() == 2 && number(1)) {
        // Out-of-range levels are pulled in, 150 to 100 and -5 to 0, which keeps the bar inside
        // its frame.
        m_battery = std::clamp(*number(1), 0, PERCENT);
        Redraw();
        return {true, ""};
    }
    // The signal is not drawn, so the screen version stays as it is and no screen wait ends.
    if (word == "signal" && args.size() == 2 && number(1)) {
        m_signal = *number(1);
        return {true, ""};
    }
    if (word == "rotate" && args.size() == 2) {
        // Splits at the first x: "320x240" gives 320 and 240. A hexadecimal width cannot work,
        // since "0x140x240" splits after the 0 and a width of 0 is refused.
        const auto x = args[1].find('x');
        const auto width = x == std::string::npos ? std::nullopt : Number(args[1].substr(0, x));
        const auto height = x == std::string::npos ? std::nullopt : Number(args[1].substr(x + 1));
        if (!width || !height || *width <= 0 || *height <= 0)
            return {false, "rotate takes WxH, such as 320x240."};
        m_width = *width;
        m_height = *height;
        Redraw();
        return {true, ""};
    }
    if (word == "status") {
        std::ostringstream out;
        out << "battery " << m_battery << "\nsignal " << m_signal << "\nnetwork on\ncall none\n"
            << "bluetooth 0\nradio 5\nwave-volume 4294967295\nphone-volume 4294967295\n";
        return {true, out.str()};
    }
    // A quote inside a title is doubled, so the last row stands for the title Lock "now". That row
    // turns from visible to hidden once the knob has been dragged to unlock.
    if (word == "windows")
        return {true, "0x00010010 DesktopExplorerWindow \"Desktop\" visible 0,0,240,320 shell32.exe\n"
                      "  0x00010012 Lumidesk \"\" visible 0,26,240,320 shell32.exe\n"
                      "0x00010014 HHTaskBar \"\" visible 0,0,240,26 shell32.exe\n"
                      "0x00010020 Lockveil \"Lock \"\"now\"\"\" " +
                          std::string(m_locked ? "visible" : "hidden") + " 0,0,240,320 Lockveil.exe\n"};
    if (word == "messages")
        return {true, "lumidesk 1424 99 99\nhhtaskbar 32768 523 2\n"};
    if (word == "reg")
        return Registry(args);
    // The lock screen's settings, as the phone names them, with what the fake's registry holds.
    if (word == "settings") {
        constexpr const char* kLockveil = "Software\\Halvora\\Travona\\Lockveil";
        const std::pair<const char*, const char*> settings[] = {{"PromptAfterWakeUp", "0"},
                                                                 {"PromptIfBacklightOff", "0"},
                                                                 {"ShowNearestAppointment", "1"},
                                                                 {"ShowWeather", "1"}};
        // The same path that `reg set` builds from its root and key, so a value set there replaces
        // the default printed here.
        const auto values = m_registry.find(std::string("HKCU\\") + kLockveil);
        std::string lines;
        for (const auto& [name, absent] : settings) {
            const bool set = values != m_registry.end() && values->second.contains(name);
            lines += std::string("HKCU ") + kLockveil + " " + name + " dword " +
                     (set ? values->second.at(name).second : absent) + "\n";
        }
        return {true, lines};
    }
    // The fake's own word, for the browser test: what it has been sent.
    if (word == "received") {
        // The list ends with "received" itself, because the command was recorded before this
        // branch ran.
        std::string lines;
        for (const auto& line : m_received)
            lines += line + "\n";
        return {true, lines};
    }
    if (word == "exit") {
        m_exit = true;
        m_changed.notify_all();
        return {true, ""};
    }
    // Accepted without any effect on the fake; a test can see them in the list of received
    // commands.
    static constexpr std::string_view RECORDED[] = {"key",    "sms",     "email",       "missed", "call",
                                                    "answer", "hangup",  "network",     "clock",  "power",
                                                    "start",  "weather", "appointment", "idle",   "advance"};
    if (std::ranges::find(RECORDED, std::string_view(word)) != std::end(RECORDED))
        return {true, ""};
    return {false, "unknown command " + word + "."};
}

CommandResult FakeBackend::Stylus(const std::string& action, int x, int y) {
    const int stripTop = m_height - STRIP_FROM_BOTTOM;
    if (action == "down" || action == "tap") {
        // The press must fall on the knob in its rest position: x from 10 to 49 and, on a screen
        // 320 high, y from 280 to 309.
        const bool onKnob = m_locked && y >= stripTop && y < stripTop + STRIP_HEIGHT && x >= STRIP_INSET &&
                            x < STRIP_INSET + KNOB_WIDTH;
        // A tap has no drag to follow, so it ends any drag that was under way.
        m_dragging = onKnob && action == "down";
        m_dragOrigin = x;
    } else if (action == "move" && m_dragging) {
        // Distance counts from where the press landed, not from the knob's edge. With a travel of
        // 180, a press at x 20 unlocks at 201; at 200 the knob just stands at its end.
        if (x - m_dragOrigin > KnobTravel()) {
            m_locked = false;
            m_dragging = false;
            m_knobOffset = 0;
        } else {
            m_knobOffset = std::clamp(x - m_dragOrigin, 0, KnobTravel());
        }
        Redraw();
    } else if (action == "up") {
        // Letting go before the end puts the knob back at its start and leaves the screen locked.
        m_dragging = false;
        m_knobOffset = 0;
        Redraw();
    }
    return {true, ""};
}

// The registry as `reg` shows it: "[SUBKEY]" lines, then "NAME<TAB>TYPE<TAB>VALUE" lines.
CommandResult FakeBackend::Registry(const std::vector<std::string>& args) {
    const std::string action = args.size() > 1 ? args[1] : "";
    // Empty when there are too few words; every branch that uses it checks the count first. The
    // words are reg, action, root, key, name, type and value.
    const std::string key = args.size() > 3 ? args[2] + "\\" + args[3] : "";
    if (action == "set" && args.size() == 7) {
        // Creates the key and the value when they are new and overwrites the value otherwise.
        m_registry[key][args[4]] = {args[5], args[6]};
        return {true, ""};
    }
    if (action == "get" && args.size() == 5) {
        const auto it = m_registry.find(key);
        if (it == m_registry.end() || !it->second.contains(args[4]))
            return {false, "no value " + args[4] + " under " + args[3] + "."};
        return {true, it->second.at(args[4]).second + "\n"};
    }
    if (action == "delete" && args.size() == 5) {
        const auto it = m_registry.find(key);
        if (it == m_registry.end() || it->second.erase(args[4]) == 0)
            return {false, "no value " + args[4] + " under " + args[3] + "."};
        return {true, ""};
    }
    if (action == "list" && args.size() == 4) {
        std::string subkeys;
        std::string last;
        // An empty key lists the root itself; adding a second backslash to it would match no
        // stored path.
        const std::string below = args[3].empty() ? args[2] + "\\" : key + "\\";
        for (const auto& [path, values] : m_registry) {
            if (!path.starts_with(below))
                continue;
            // Takes one path element: for "HKCU\A\B" below "HKCU\" that is "A". Without a further
            // backslash the length is larger than what remains, and substr takes the rest.
            const auto name = path.substr(below.size(), path.find('\\', below.size()) - below.size());
            if (name != last)
                subkeys += "[" + name + "]\n";
            last = name;
        }
        std::string listed;
        if (const auto it = m_registry.find(key); it != m_registry.end())
            for (const auto& [name, value] : it->second)
                listed += name + "\t" + value.first + "\t" + value.second + "\n";
        // An empty root is a valid, empty answer, while a named key with neither subkeys nor
        // values is reported as missing.
        if (subkeys.empty() && listed.empty() && !args[3].empty())
            return {false, "no key " + args[3] + "."};
        return {true, subkeys + listed};
    }
    return {false, "reg takes get, set, delete or list."};
}

int FakeBackend::KnobTravel() const {
    // How far the knob can slide inside the strip: 240 - 20 - 40 = 180 at the default width.
    return m_width - 2 * STRIP_INSET - KNOB_WIDTH;
}

// The right and bottom edges are exclusive, and the rectangle is clipped to the screen, so a small
// size after a rotate cannot lead to writes outside the buffer.
void FakeBackend::Fill(int left, int top, int right, int bottom, Rgb colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, m_width); ++x) {
            auto* pixel = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * RGB_BYTES];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
}

void FakeBackend::Redraw() {
    // Gives the buffer its new size after a rotate as well, so it has to come before the first
    // Fill.
    m_pixels.assign(static_cast<std::size_t>(m_width) * m_height * RGB_BYTES, 0);
    Fill(0, 0, m_width, m_height, m_locked ? Rgb{16, 32, 64} : Rgb{230, 230, 230});
    const int full = m_width - 2 * MARGIN;
    Fill(MARGIN, BATTERY_TOP, MARGIN + full, BATTERY_BOTTOM, {64, 64, 64});
    // Multiplying before dividing keeps the integer result: 232 * 81 / 100 is 187, whereas 81 /
    // 100 first would be 0.
    Fill(MARGIN, BATTERY_TOP, MARGIN + full * m_battery / PERCENT, BATTERY_BOTTOM, {0, 200, 0});
    if (m_locked) {
        const int top = m_height - STRIP_FROM_BOTTOM;
        Fill(STRIP_INSET, top, m_width - STRIP_INSET, top + STRIP_HEIGHT, {60, 60, 90});
        const int knob = STRIP_INSET + m_knobOffset;
        Fill(knob, top, knob + KNOB_WIDTH, top + STRIP_HEIGHT, {240, 200, 40});
    }
    // Raised on every redraw, even if the picture comes out the same, so a screen wait may end
    // without a visible difference.
    ++m_version;
    m_changed.notify_all();
}

std::vector<std::uint8_t> FakeBackend::ScreenPng() {
    std::lock_guard guard(m_lock);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call has no buffer and just reports the size needed; the second one writes. A row
    // stride of 0 means tightly packed rows, as Fill lays them out.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, m_pixels.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, m_pixels.data(), 0, nullptr))
        return {};
    // The second call sets size to the bytes really written, so the vector is cut to that.
    png.resize(size);
    return png;
}

ScreenSize FakeBackend::ScreenDimensions() {
    std::lock_guard guard(m_lock);
    return {m_width, m_height};
}

std::uint64_t FakeBackend::ScreenVersion() {
    std::lock_guard guard(m_lock);
    return m_version;
}

bool FakeBackend::WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout,
                                   std::stop_token stop) {
    std::unique_lock guard(m_lock);
    ++m_waiters;
    // Wakes WaitForWaiters, which cannot go on until the wait below has released the lock. By then
    // this caller is really waiting, so a change made next is not missed.
    m_changed.notify_all();
    // Returns at once if the version already differs from seen. On a timeout or a stop request the
    // result is the condition's value at that moment, so false means no change.
    const bool changed = m_changed.wait_for(guard, stop, timeout, [&] { return m_version != seen; });
    --m_waiters;
    return changed;
}

} // namespace travona::viewer::test
