/*
 * Parses command lines, finds the command in a table and runs its handler on the phone's device. A
 * script is split into words and checked as a whole before a phone is booted; then each line goes
 * through Execute, the one place that sets the device scope and feeds the recorder. Handlers
 * answer with a ConsoleResult, whose `ok` and `exit` decide whether the script goes on. The
 * parsers and window listings here serve the command handlers.
 */
#include "device/console/Console.h"

#include "device/console/ScreenSizes.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/WindowLock.h"

#include <charconv>
#include <cstdio>
#include <sstream>

namespace travona {

namespace {

std::string Narrow(const std::u16string& s) { return ce::WideToUtf8(s); }

} // namespace

// The sign is taken first, then the prefix, so "-0x10" gives -16. The conversion must use up the
// whole text: "12a", an empty word and a number too large for 64 bits all give nothing.
std::optional<long long> ParseNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // The conversion does not know the 0x prefix, so it is removed here. A bare "0x" is too short
    // for this branch and fails as decimal, with the x left over.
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

std::optional<ce::DWORD> ParseCount(std::string_view text) {
    constexpr long long kLargestCount = 0x7FFFFFFF;
    const auto number = ParseNumber(text);
    if (!number || *number < 0 || *number > kLargestCount)
        return std::nullopt;
    return static_cast<ce::DWORD>(*number);
}

std::optional<ce::SYSTEMTIME> ParseIsoTime(std::string_view text) {
    unsigned y, mo, d, h, mi, s, ms = 0;
    char extra;
    // The trailing %c catches anything after the seconds: a clean time converts 6 fields, while a
    // longer text converts 7 and is refused here.
    const std::string copy(text);
    // Milliseconds are optional, three digits after a point: a recorded session sets the clock to them.
    const bool whole = std::sscanf(copy.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &s, &extra) == 6;
    int used = 0;
    // Length 23 and the point at index 19 fix the shape, and %n proves that all of it was read.
    // "2009-05-04T10:20:30.250" fails the first scan because the point lands in `extra`, then
    // passes here with ms = 250.
    const bool withMs = !whole && copy.size() == 23 && copy[19] == '.' &&
                        std::sscanf(copy.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u.%3u%n", &y, &mo, &d, &h, &mi, &s, &ms, &used) == 7 &&
                        used == 23;
    if (!whole && !withMs)
        return std::nullopt;
    ce::SYSTEMTIME st;
    st.wYear = static_cast<ce::WORD>(y);
    st.wMonth = static_cast<ce::WORD>(mo);
    st.wDay = static_cast<ce::WORD>(d);
    st.wHour = static_cast<ce::WORD>(h);
    st.wMinute = static_cast<ce::WORD>(mi);
    st.wSecond = static_cast<ce::WORD>(s);
    st.wMilliseconds = static_cast<ce::WORD>(ms);
    // The fields are checked before the conversion, so an impossible date is refused rather than
    // normalised. The result is rebuilt from the millisecond count because the text gives no day
    // of the week.
    if (!ce::IsValidSystemTime(st))
        return std::nullopt;
    return ce::MsToSystemTime(ce::SystemTimeToMs(st));
}

// Milliseconds are dropped, so reading the text back with ParseIsoTime gives the time cut to the
// whole second.
std::string FormatIsoTime(const ce::SYSTEMTIME& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return buffer;
}

namespace {

std::map<ce::DWORD, std::string> ExeNames(ce::Device& device) {
    std::map<ce::DWORD, std::string> names;
    for (const auto& process : device.Processes())
        names[process->id()] = Narrow(process->exe_name());
    return names;
}

void WriteWindowLine(std::ostream& out, const ce::WindowState& wm, const ce::Window& w,
                     const std::map<ce::DWORD, std::string>& exeNames) {
    const ce::RECT r = wm.ScreenRect(w.handle);
    char handle[16];
    std::snprintf(handle, sizeof handle, "0x%08X", w.handle.value);
    std::string quoted;
    // Quotes in a title are doubled, the same rule SplitLine reads: Say "hi" is listed as "Say
    // ""hi""", so a title stays one word.
    for (char c : Narrow(w.title))
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    const auto exe = exeNames.find(w.process_id);
    // A window whose process is not among the names collected gets "?" in the last column, which
    // keeps the number of columns constant.
    out << handle << ' ' << Narrow(w.window_class->name) << " \"" << quoted << "\" "
        << (w.visible() ? "visible" : "hidden") << ' ' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom
        << ' ' << (exe != exeNames.end() ? exe->second : "?") << '\n';
}

} // namespace

std::string WindowListing(ce::Device& device) {
    // The process names are gathered before the window lock is taken, so the process list is not
    // walked while the lock is held. WindowLine keeps the same order.
    const auto exeNames = ExeNames(device);
    ce::WindowLock lock(device);
    const ce::WindowState& wm = *lock;
    std::ostringstream out;
    // The listing calls itself for each child, two blanks deeper per level, which is why it is a
    // std::function. A handle that no longer resolves is left out together with its descendants.
    std::function<void(ce::HWND, int)> list = [&](ce::HWND hwnd, int depth) {
        const ce::Window* w = wm.Find(hwnd);
        if (!w)
            return;
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        WriteWindowLine(out, wm, *w, exeNames);
        for (ce::HWND child : w->children)
            list(child, depth + 1);
    };
    for (ce::HWND top : wm.top_levels())
        list(top, 0);
    return out.str();
}

std::string WindowLine(ce::Device& device, ce::HWND hwnd) {
    const auto exeNames = ExeNames(device);
    ce::WindowLock lock(device);
    const ce::Window* w = lock->Find(hwnd);
    if (!w)
        return {};
    std::ostringstream out;
    WriteWindowLine(out, *lock, *w, exeNames);
    return out.str();
}

// A quote groups only at the start of a word; in the middle it is an ordinary character, so ab"c
// stays as it is. A pair of quotes with nothing inside gives an empty word, which is kept as an
// argument.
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
                    // The doubled quote must be tested before the closing one. In "b ""c""" each
                    // pair adds one quote and the last, single one closes, giving b "c".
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

// Builtins come last because Register replaces a command of the same name: `help`, `status` and
// `exit` always end up as the ones defined here.
Console::Console(Phone& phone, Kind kind) : m_phone(phone), m_kind(kind) {
    RegisterExtensionCommands(*this);
    RegisterBuiltins();
}

void Console::Register(ConsoleCommand command) {
    for (ConsoleCommand& known : m_commands) {
        if (known.name == command.name) {
            known = std::move(command);
            return;
        }
    }
    m_commands.push_back(std::move(command));
}

std::vector<std::string> Console::CommandNames() const {
    std::vector<std::string> names;
    for (const ConsoleCommand& command : m_commands)
        names.push_back(command.name);
    return names;
}

// The pointer leads into m_commands, so registering another command can invalidate it. Use it
// before anything else is registered.
const ConsoleCommand* Console::Find(std::string_view name) const {
    for (const ConsoleCommand& command : m_commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

std::string Console::StatusText() {
    std::string text;
    for (const auto& source : m_status)
        for (const auto& [name, value] : source(device()))
            text += name + " " + value + "\n";
    return text;
}

ConsoleResult Console::Execute(const Args& args) {
    if (args.empty())
        return Ok();
    const ConsoleCommand* command = Find(args[0]);
    if (!command)
        return Fail("Unknown console command \"" + args[0] + "\"; help lists them.");
    // This return comes before the recorder as well, so `boot` is never noted in a recording.
    if (args[0] == "boot")
        return command->handler(*this, args); // rebooting replaces the device the scope would be on
    ce::Device::HostScope scope(device(), u"\\Windows\\console.exe");
    // The handler may register or replace commands; it runs from a copy of its own entry.
    const auto handler = command->handler;
    // The start is read before the handler runs, since a handler may move the clock. The recorder
    // is asked afterwards, so it is the state the command left that counts, and failed commands
    // are not noted.
    const std::uint64_t began = device().clock().Ticks();
    ConsoleResult result = handler(*this, args);
    if (result.ok && m_recorder.recording())
        m_recorder.Note(args, began);
    return result;
}

void Console::RegisterBuiltins() {
    Register({"help", "help [NAME]\nLists the commands, one synopsis each; with a NAME, what that command does.",
              [](Console& c, const Args& a) {
                  if (a.size() > 2)
                      return Fail("help takes nothing, or the name of one command.");
                  if (a.size() == 2) {
                      const ConsoleCommand* command = c.Find(a[1]);
                      if (!command)
                          return Fail("There is no console command \"" + a[1] + "\"; help lists them.");
                      return Ok(command->usage + "\n");
                  }
                  std::string text;
                  // Only the synopsis is listed. A usage text without a line break is listed
                  // whole, because substr accepts the "not found" position as a length.
                  for (const ConsoleCommand& command : c.m_commands)
                      text += command.usage.substr(0, command.usage.find('\n')) + "\n";
                  return Ok(text);
              }});
    Register({"status", "status\nEvery device condition, one \"name value\" line each.",
              [](Console& c, const Args& a) {
                  if (a.size() != 1)
                      return Fail("status takes no arguments.");
                  return Ok(c.StatusText());
              }});
    Register({"exit", "exit\nShuts the phone down.",
              [](Console&, const Args&) { return ConsoleResult{true, {}, true}; }});
}

// Returns 2 when a line cannot be split or the opening screen size is not supported, both before
// any phone exists; 1 when a command fails, which ends the script there; otherwise 0.
int Console::RunScript(std::istream& script, const std::filesystem::path& root, std::ostream& out, std::ostream& err,
                       std::function<void(ce::Device&)> extraImages) {
    std::vector<Args> lines;
    std::vector<int> numbers;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF script in place, so it counts as blank
        // here.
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
            // `numbers` runs parallel to `lines`, so errors name the line in the script even after
            // skipped blanks and comments.
            numbers.push_back(number);
        }
    }
    Phone::Options options;
    options.root = root;
    options.clock = ce::ClockMode::Manual;
    options.extra_images = std::move(extraImages);
    std::size_t first = 0;
    // An opening `boot` is not executed: the screen size has to be in the options before the phone
    // is built. Without a size, the options keep their default screen. A later `boot` goes through
    // Execute like other commands.
    if (!lines.empty() && lines[0][0] == "boot") {
        if (lines[0].size() == 2) {
            options.screen = ParseScreenSize(lines[0][1]);
            if (!options.screen) {
                err << "travona: line " << numbers[0] << ": boot takes one of the phone's screen sizes: "
                    << SupportedScreenSizeList() << ".\n";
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
    // The console keeps a reference to the phone, so the phone must be declared first and outlive
    // it.
    Phone phone(options);
    phone.Boot();
    Console console(phone);
    for (std::size_t i = first; i < lines.size(); ++i) {
        ConsoleResult result = console.Execute(lines[i]);
        if (!result.ok) {
            err << "travona: line " << numbers[i] << ": " << result.text << "\n";
            return 1;
        }
        // The text is written before `exit` is looked at, so a last answer is not lost. Lines
        // after `exit` are not run, and the script still counts as successful.
        out << result.text;
        if (result.exit)
            break;
    }
    return 0;
}

} // namespace travona
