/*
 * Writes a session down as a console script while it runs. Start writes the boot size, the clock
 * and the uptime so far; Note appends each command that changes the phone; Stop adds the remaining
 * time and hands the script over. Time is kept as differences between device ticks, with the last
 * tick written shared by all three.
 */
#include "device/console/SessionRecorder.h"

#include "device/console/Console.h"
#include "platform/kernel/Clock.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace travona {

namespace {

// A word as the console reads it back: quoted when it holds a blank or a quote, or is empty.
std::string ScriptWord(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"#") == std::string::npos)
        return word;
    std::string quoted = "\"";
    for (char c : word)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

// Needs at least one word, since front() on an empty vector is undefined; Note checks that first.
// A command not named here counts as a change and is recorded.
bool SessionRecorder::OnlyReads(const std::vector<std::string>& args) {
    static constexpr std::array kReaders = {"help",  "status", "windows", "messages", "shot",  "items", "scroll",
                                            "spy",   "record", "programs", "idle",    "exit",  "advance"};
    const std::string& name = args.front();
    if (std::find(kReaders.begin(), kReaders.end(), name) != kReaders.end())
        return true;
    // These print the condition they set when given nothing to set.
    static constexpr std::array kBareReaders = {"clock",   "exceptions", "cities", "settings", "profiles", "at",
                                                "network", "bluetooth",  "radio",  "battery",  "signal"};
    if (std::find(kBareReaders.begin(), kBareReaders.end(), name) != kBareReaders.end())
        return args.size() == 1;
    if (name == "reg")
        return args.size() >= 2 && (args[1] == "get" || args[1] == "list");
    if (name == "window")
        return args.size() >= 2 && args[1] == "at";
    return false;
}

void SessionRecorder::Start(ce::Device& device) {
    const auto& settings = device.settings();
    // Local time minus uptime gives the boot time: at 10:00:05.000 with 5000 ticks the script sets
    // 10:00:00.000 and then advances 5000.
    const std::uint64_t ticks = device.clock().Ticks();
    // The fresh phone's clock is set at its boot, so that after advancing to this uptime it reads what
    // this phone reads now.
    const std::int64_t bootLocalMs = device.clock().LocalMs() - static_cast<std::int64_t>(ticks);
    m_script = "# A session recorded on the phone; travona script replays it on a fresh phone.\n";
    m_script += "boot " + std::to_string(settings.screen_width) + "x" + std::to_string(settings.screen_height) + "\n";
    const ce::SYSTEMTIME boot = ce::MsToSystemTime(bootLocalMs);
    // Room for the point, three digits and the terminator.
    char ms[8];
    std::snprintf(ms, sizeof ms, ".%03u", boot.wMilliseconds);
    m_script += "clock " + FormatIsoTime(boot) + ms + "\n";
    // Must be zero before AdvanceTo, so that the first advance covers the whole uptime since boot.
    m_lastTicks = 0;
    AdvanceTo(ticks);
    m_recording = true;
}

void SessionRecorder::AdvanceTo(std::uint64_t ticks) {
    // With the last tick at 5000, a command at 5200 writes "advance 200"; one at 5000 writes no
    // advance.
    if (ticks > m_lastTicks)
        m_script += "advance " + std::to_string(ticks - m_lastTicks) + "\n";
    m_lastTicks = std::max(m_lastTicks, ticks);
}

void SessionRecorder::Note(const std::vector<std::string>& args, std::uint64_t began) {
    if (!m_recording || args.empty() || OnlyReads(args))
        return;
    // Uses the tick at which the command began, so the time it took itself falls into the next
    // advance. This is also why a typed advance needs no line of its own.
    AdvanceTo(began);
    std::string line;
    for (const std::string& word : args)
        line += (line.empty() ? "" : " ") + ScriptWord(word);
    m_script += line + "\n";
}

std::string SessionRecorder::Stop(ce::Device& device) {
    // Must run before the script is moved out, or the time since the last command would be missing
    // from the replay.
    AdvanceTo(device.clock().Ticks());
    m_recording = false;
    return std::exchange(m_script, {});
}

} // namespace travona
