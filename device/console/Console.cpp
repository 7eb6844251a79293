#include "device/console/Console.h"

#include "device/ScreenPicture.h"
#include "device/stock/StandInLog.h"
#include "device/tools/RegistryCommand.h"
#include "platform/gdi/PngFile.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/Screen.h"
#include "platform/user/WindowLock.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace travona {

namespace {

std::u16string Wide(const std::string& s) { return ce::Utf8ToWide(s); }

std::string Join(const Console::Args& args, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < args.size(); ++i) {
        if (i > from)
            out += ' ';
        out += args[i];
    }
    return out;
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    auto w = ParseNumber(text.substr(0, x));
    auto h = ParseNumber(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 4096 || *h > 4096)
        return std::nullopt;
    return std::pair<int, int>(static_cast<int>(*w), static_cast<int>(*h));
}

std::optional<ce::POINT> ParsePoint(const Console::Args& args) {
    if (args.size() != 3)
        return std::nullopt;
    auto x = ParseNumber(args[1]);
    auto y = ParseNumber(args[2]);
    if (!x || !y)
        return std::nullopt;
    return ce::POINT{static_cast<ce::LONG>(*x), static_cast<ce::LONG>(*y)};
}

std::string Narrow(const std::u16string& s) { return ce::WideToUtf8(s); }

} // namespace

std::optional<long long> ParseNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // The sign has been read; a second one would reach the conversion, which takes it too ("--5").
    if (text.empty() || text.front() == '-')
        return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<ce::SYSTEMTIME> ParseIsoTime(std::string_view text) {
    unsigned y, mo, d, h, mi, s;
    char extra;
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &extra) != 6)
        return std::nullopt;
    ce::SYSTEMTIME st;
    st.wYear = static_cast<ce::WORD>(y);
    st.wMonth = static_cast<ce::WORD>(mo);
    st.wDay = static_cast<ce::WORD>(d);
    st.wHour = static_cast<ce::WORD>(h);
    st.wMinute = static_cast<ce::WORD>(mi);
    st.wSecond = static_cast<ce::WORD>(s);
    if (!ce::IsValidSystemTime(st))
        return std::nullopt;
    return ce::MsToSystemTime(ce::SystemTimeToMs(st));
}

std::string FormatIsoTime(const ce::SYSTEMTIME& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return buffer;
}

std::string WindowListing(ce::Device& device) {
    std::map<ce::DWORD, std::string> exeNames;
    for (const auto& process : device.Processes())
        exeNames[process->id()] = Narrow(process->exe_name());
    ce::WindowLock lock(device);
    const ce::WindowState& wm = *lock;
    std::ostringstream out;
    std::function<void(ce::HWND, int)> list = [&](ce::HWND hwnd, int depth) {
        const ce::Window* w = wm.Find(hwnd);
        if (!w)
            return;
        const ce::RECT r = wm.ScreenRect(hwnd);
        char handle[16];
        std::snprintf(handle, sizeof handle, "0x%08X", hwnd.value);
        std::string title = Narrow(w->title);
        std::string quoted;
        for (char c : title)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << handle << ' ' << Narrow(w->window_class->name)
            << " \"" << quoted << "\" " << (w->visible() ? "visible" : "hidden") << ' ' << r.left << ',' << r.top << ','
            << r.right << ',' << r.bottom << ' ' << (exeNames.count(w->process_id) ? exeNames[w->process_id] : "?")
            << '\n';
        for (ce::HWND child : w->children)
            list(child, depth + 1);
    };
    for (ce::HWND top : wm.top_levels())
        list(top, 0);
    return out.str();
}

std::optional<Console::Args> Console::SplitLine(std::string_view line) {
    Args words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                word += line[i++];
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

Console::Console(Phone& phone, Kind kind) : m_phone(phone), m_kind(kind) {
    RegisterBuiltins();
    RegisterExtensionCommands(*this);
}

void Console::Register(const std::string& name, Handler handler) { m_handlers[name] = std::move(handler); }

std::vector<std::string> Console::CommandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, handler] : m_handlers)
        names.push_back(name);
    return names;
}

ConsoleResult Console::Execute(const Args& args) {
    if (args.empty())
        return Ok();
    auto it = m_handlers.find(args[0]);
    if (it == m_handlers.end())
        return Fail("Unknown console command \"" + args[0] + "\".");
    if (args[0] == "boot")
        return it->second(*this, args); // rebooting replaces the device the scope would be on
    ce::Device::HostScope scope(device(), u"\\Windows\\console.exe");
    return it->second(*this, args);
}

void Console::RegisterBuiltins() {
    Register("boot", [](Console& c, const Args& a) {
        if (c.m_kind == Kind::Live)
            return Fail("boot is for scripts; stop the phone and start it again with --screen instead.");
        std::optional<std::pair<int, int>> size;
        if (a.size() == 2) {
            size = ParseSize(a[1]);
            if (!size)
                return Fail("boot takes a screen size such as 240x320.");
        }
        c.phone().Reboot(size);
        return Ok();
    });
    Register("clock", [](Console& c, const Args& a) {
        if (a.size() != 2)
            return Fail("clock takes a local time such as 2009-03-07T10:00:00, or real.");
        if (a[1] == "real") {
            if (c.device().clock().mode() == ce::ClockMode::Manual)
                return Fail("A script's clock is manual; clock real is for a running phone.");
            ce::Clock host(ce::ClockMode::Real);
            c.device().SetLocalTime(ce::MsToSystemTime(host.LocalMs()));
            return Ok();
        }
        auto time = ParseIsoTime(a[1]);
        if (!time)
            return Fail("clock takes a local time such as 2009-03-07T10:00:00.");
        c.device().SetLocalTime(*time);
        return Ok();
    });
    Register("advance", [](Console& c, const Args& a) {
        auto ms = a.size() == 2 ? ParseNumber(a[1]) : std::nullopt;
        if (!ms || *ms < 0)
            return Fail("advance takes a number of milliseconds.");
        if (c.device().clock().mode() != ce::ClockMode::Manual)
            return Fail("advance needs the manual clock of a script.");
        c.device().Advance(static_cast<std::uint64_t>(*ms));
        return Ok();
    });
    Register("idle", [](Console& c, const Args&) {
        if (!c.device().WaitIdle())
            return Fail("The device did not become idle within 30 seconds.");
        return Ok();
    });
    Register("start", [](Console& c, const Args& a) {
        if (a.size() < 2)
            return Fail("start takes a program and its arguments.");
        ce::DWORD error = 0;
        auto process = c.phone().Start(Wide(a[1]), Wide(Join(a, 2)), &error);
        if (!process)
            return Fail("Cannot start \"" + a[1] + "\": " + (error == ce::ERROR_FILE_NOT_FOUND ? "no such program." : "not a program image."));
        return Ok();
    });
    auto stylus = [](ce::StylusAction action, const char* name) {
        return [action, name](Console& c, const Args& a) {
            auto p = ParsePoint(a);
            if (!p)
                return Fail(std::string(name) + " takes X and Y in screen pixels.");
            ce::InjectStylus(c.device(), action, *p);
            return Ok();
        };
    };
    Register("down", stylus(ce::StylusAction::Down, "down"));
    Register("move", stylus(ce::StylusAction::Move, "move"));
    Register("up", stylus(ce::StylusAction::Up, "up"));
    Register("tap", [](Console& c, const Args& a) {
        auto p = ParsePoint(a);
        if (!p)
            return Fail("tap takes X and Y in screen pixels.");
        ce::InjectStylus(c.device(), ce::StylusAction::Down, *p);
        ce::InjectStylus(c.device(), ce::StylusAction::Up, *p);
        return Ok();
    });
    Register("key", [](Console& c, const Args& a) {
        auto vk = a.size() == 2 ? ParseNumber(a[1]) : std::nullopt;
        if (!vk || *vk < 1 || *vk > 254)
            return Fail("key takes a virtual-key code from 1 to 254.");
        ce::InjectKey(c.device(), static_cast<ce::UINT>(*vk), ce::KeyAction::Down);
        ce::InjectKey(c.device(), static_cast<ce::UINT>(*vk), ce::KeyAction::Up);
        return Ok();
    });
    Register("rotate", [](Console& c, const Args& a) {
        auto size = a.size() == 2 ? ParseSize(a[1]) : std::nullopt;
        if (!size)
            return Fail("rotate takes a screen size such as 320x240.");
        ce::RotateScreen(c.device(), size->first, size->second);
        return Ok();
    });
    Register("reg", [](Console& c, const Args& a) {
        std::ostringstream out, err;
        const int code = RunRegistryCommand(c.device(), Args(a.begin() + 1, a.end()), out, err);
        if (code != 0) {
            std::string message = err.str();
            while (!message.empty() && message.back() == '\n')
                message.pop_back();
            return Fail(message);
        }
        return Ok(out.str());
    });
    Register("windows", [](Console& c, const Args&) { return Ok(WindowListing(c.device())); });
    Register("messages", [](Console& c, const Args&) {
        std::string text;
        for (const auto& line : c.device().service<StandInLog>().Lines())
            text += line + "\n";
        return Ok(text);
    });
    Register("status", [](Console& c, const Args&) {
        std::string text;
        for (const auto& source : c.m_status)
            for (const auto& [name, value] : source(c.device()))
                text += name + " " + value + "\n";
        return Ok(text);
    });
    Register("shot", [](Console& c, const Args& a) {
        if (a.size() != 2)
            return Fail("shot takes the name of a PNG file to write.");
        if (!ce::WritePng(ScreenPicture(c.device()), a[1]))
            return Fail("Cannot write \"" + a[1] + "\".");
        return Ok();
    });
    Register("exit", [](Console&, const Args&) { return ConsoleResult{true, {}, true}; });
}

int Console::RunScript(std::istream& script, const std::filesystem::path& root, std::ostream& out, std::ostream& err,
                       std::function<void(ce::Device&)> extraImages) {
    std::vector<Args> lines;
    std::vector<int> numbers;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        auto words = SplitLine(line);
        if (!words) {
            err << "travona: line " << number << ": a quoted argument is not closed.\n";
            return 2;
        }
        if (!words->empty()) {
            lines.push_back(*words);
            numbers.push_back(number);
        }
    }
    Phone::Options options;
    options.root = root;
    options.clock = ce::ClockMode::Manual;
    options.extra_images = std::move(extraImages);
    std::size_t first = 0;
    if (!lines.empty() && lines[0][0] == "boot") {
        if (lines[0].size() == 2) {
            options.screen = ParseSize(lines[0][1]);
            if (!options.screen) {
                err << "travona: line " << numbers[0] << ": boot takes a screen size such as 240x320.\n";
                return 2;
            }
        }
        first = 1;
    }
    {
        // A script's manual clock starts at the host's local time; `clock` sets another.
        ce::Clock real(ce::ClockMode::Real);
        options.local_time = ce::MsToSystemTime(real.LocalMs());
    }
    Phone phone(options);
    phone.Boot();
    Console console(phone);
    for (std::size_t i = first; i < lines.size(); ++i) {
        ConsoleResult result = console.Execute(lines[i]);
        if (!result.ok) {
            err << "travona: line " << numbers[i] << ": " << result.text << "\n";
            return 1;
        }
        out << result.text;
        if (result.exit)
            break;
    }
    return 0;
}

} // namespace travona
