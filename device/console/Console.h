#pragma once
// The device console: one command vocabulary for scripts, `travona ctl` and the viewer's controls.
// A command is a list of words; its answer is text (one line per item), or an error sentence.

#include "device/Phone.h"
#include "device/console/SessionRecorder.h"

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace travona {

struct ConsoleResult {
    bool ok = true;
    std::string text; // the answer, lines ending in "\n"; the error sentence when !ok
    bool exit = false;
};

class Console;

// One entry of the console's command table. `usage` is what `help NAME` prints: the synopsis on the
// first line (which `help` lists), then what the command does.
struct ConsoleCommand {
    std::string name;
    std::string usage;
    std::function<ConsoleResult(Console&, const std::vector<std::string>&)> handler;
};

class Console {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<ConsoleResult(Console&, const Args&)>;

    // A live console (the running phone's, for `ctl` and the viewer) cannot reboot the device under
    // its own feet; a script's can.
    enum class Kind { Script, Live };
    explicit Console(Phone& phone, Kind kind = Kind::Script);

    Phone& phone() { return m_phone; }
    ce::Device& device() { return m_phone.device(); }

    Kind kind() const { return m_kind; }
    // What `record` keeps: the commands run through this console while it records.
    SessionRecorder& recorder() { return m_recorder; }

    ConsoleResult Execute(const Args& args);
    // Adds a command, or replaces the one of that name in its place in the table.
    void Register(ConsoleCommand command);
    // The names in the order `help` lists them.
    std::vector<std::string> CommandNames() const;
    const ConsoleCommand* Find(std::string_view name) const;

    // Splits a script line into words: blanks separate, double quotes group, and inside quotes a
    // doubled quote stands for one. Nothing for an unterminated quote.
    static std::optional<Args> SplitLine(std::string_view line);

    // Runs a script; the first command should be `boot WxH`. Returns the exit code for `travona script`.
    static int RunScript(std::istream& script, const std::filesystem::path& root, std::ostream& out,
                         std::ostream& err, std::function<void(ce::Device&)> extraImages = {});

    // Condition values for `status`, one name and value each; modules add theirs.
    using StatusSource = std::function<std::vector<std::pair<std::string, std::string>>(ce::Device&)>;
    void AddStatusSource(StatusSource source) { m_status.push_back(std::move(source)); }
    // Every source's lines, in the order the sources were added.
    std::string StatusText();

private:
    void RegisterBuiltins();

    Phone& m_phone;
    Kind m_kind;
    // In registration order: `help` lists the commands as the groups added them.
    std::vector<ConsoleCommand> m_commands;
    std::vector<StatusSource> m_status;
    SessionRecorder m_recorder;
};

// Numbers as the console takes them: decimal or 0x hexadecimal.
std::optional<long long> ParseNumber(std::string_view text);
// A word of a command that must hold a count: 0 to 2^31-1.
std::optional<ce::DWORD> ParseCount(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS", or with milliseconds "YYYY-MM-DDTHH:MM:SS.mmm".
std::optional<ce::SYSTEMTIME> ParseIsoTime(std::string_view text);
std::string FormatIsoTime(const ce::SYSTEMTIME& time);

// The `windows` listing: top-level windows in z-order, each followed by its descendants indented.
std::string WindowListing(ce::Device& device);
// One window's line of that listing, without indent; empty when there is no such window.
std::string WindowLine(ce::Device& device, ce::HWND hwnd);

// Console commands that other modules of the emulator contribute.
void RegisterExtensionCommands(Console& console);

inline ConsoleResult Fail(std::string sentence) { return ConsoleResult{false, std::move(sentence), false}; }
inline ConsoleResult Ok(std::string text = {}) { return ConsoleResult{true, std::move(text), false}; }

} // namespace travona
