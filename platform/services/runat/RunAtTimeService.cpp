/*
 * Keeps a list of programs to start, sorted soonest first, and mirrors it to a text file with one
 * line per program. Register and Serve share the list, the changed flag and the serving thread's
 * pointer, all touched under the device lock. Register edits the list, saves it and wakes the
 * serving thread, which fires whatever is due at the front and then sleeps until the next entry or
 * a change. Because Serve looks only at the front, each change that adds an entry must sort again
 * before the lock is released.
 */
#include "platform/services/runat/RunAtTimeService.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileSystem.h"
#include "platform/services/runat/RunAtTime.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace ce {

namespace {

constexpr const char* kFileName = "runattime.txt";
constexpr char kFieldSeparator = '\t';
constexpr std::int64_t kMsPerSecond = 1000;
// A change of the local time is noticed by the next look at the registrations, at most this late.
constexpr std::uint64_t kRecheckMs = 60'000;

std::int64_t DueMs(const SYSTEMTIME& time) {
    return SystemTimeToMs(time);
}

// The file stores no milliseconds, so they are dropped here too and the list in memory equals what
// a reload gives: 08:30:15.750 becomes 08:30:15.000.
SYSTEMTIME WholeSeconds(const SYSTEMTIME& time) {
    const std::int64_t ms = SystemTimeToMs(time);
    return MsToSystemTime(ms - ms % kMsPerSecond);
}

bool ParseTime(const std::string& text, SYSTEMTIME& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // The trailing %c catches extra text: "2009-05-01T08:30:00" converts six fields, the same with
    // a "Z" behind it seven, and a cut-off time fewer. Just six is accepted.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6)
        return false;
    SYSTEMTIME parsed;
    parsed.wYear = static_cast<WORD>(year);
    parsed.wMonth = static_cast<WORD>(month);
    parsed.wDay = static_cast<WORD>(day);
    parsed.wHour = static_cast<WORD>(hour);
    parsed.wMinute = static_cast<WORD>(minute);
    parsed.wSecond = static_cast<WORD>(second);
    if (!IsValidSystemTime(parsed))
        return false;
    time = WholeSeconds(parsed);
    return true;
}

void SortBySoonest(std::vector<RunAtTimeService::Registration>& registrations) {
    // The sort is stable, so programs due at the same second keep their order in the list and a
    // newly added one fires after them.
    std::stable_sort(registrations.begin(), registrations.end(),
                     [](const auto& a, const auto& b) { return DueMs(a.time) < DueMs(b.time); });
}

} // namespace

RunAtTimeService::RunAtTimeService(Device& device) : m_device(device), m_registrations(Load(device.root())) {}

std::filesystem::path RunAtTimeService::FileOf(const std::filesystem::path& deviceRoot) {
    return deviceRoot / kFileName;
}

std::string RunAtTimeService::FormatTime(const SYSTEMTIME& time) {
    // Six WORDs of at most five digits and five separators make 35 characters, so the text always
    // fits.
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned{time.wYear},
                  unsigned{time.wMonth}, unsigned{time.wDay}, unsigned{time.wHour}, unsigned{time.wMinute},
                  unsigned{time.wSecond});
    return text;
}

std::vector<RunAtTimeService::Registration> RunAtTimeService::Load(const std::filesystem::path& deviceRoot) {
    std::vector<Registration> registrations;
    // A missing file yields no lines and so an empty list, which is the state before the first
    // registration.
    std::ifstream in(FileOf(deviceRoot), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first tab; FormatTime writes none, so everything behind it belongs
        // to the path. Lines without a tab, a readable time or a path are skipped and the rest
        // still load.
        const std::size_t tab = line.find(kFieldSeparator);
        if (tab == std::string::npos)
            continue;
        Registration registration;
        if (!ParseTime(line.substr(0, tab), registration.time))
            continue;
        registration.path = Utf8ToWide(line.substr(tab + 1));
        if (registration.path.empty())
            continue;
        // Keeps one registration per program, as Register does: of several lines for the same
        // path, the last one wins.
        std::erase_if(registrations, [&](const Registration& r) {
            return FileSystem::NamesEqual(r.path, registration.path);
        });
        registrations.push_back(std::move(registration));
    }
    SortBySoonest(registrations);
    return registrations;
}

// The caller holds the device lock, which also keeps two saves from writing the same side file at
// once.
void RunAtTimeService::SaveLocked() const {
    std::ostringstream text;
    for (const auto& registration : m_registrations)
        text << FormatTime(registration.time) << kFieldSeparator << WideToUtf8(registration.path) << '\n';
    // Written aside and renamed over the old list, so a crash never leaves half a list.
    const auto file = FileOf(m_device.root());
    auto aside = file;
    aside += ".new";
    {
        // The inner scope closes the stream before the rename. When the flush fails, the old list
        // stays in place untouched.
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << text.str();
        if (!out.flush())
            return;
    }
    std::error_code error;
    std::filesystem::rename(aside, file, error);
}

bool RunAtTimeService::Register(const std::u16string& path, const SYSTEMTIME* time) {
    if (path.empty() || (time && !IsValidSystemTime(*time)))
        return false;
    std::lock_guard guard(m_device.lock());
    // The old entry goes first in either case, so a null time ends as a removal and any other as a
    // replacement.
    std::erase_if(m_registrations,
                  [&](const Registration& r) { return FileSystem::NamesEqual(r.path, path); });
    if (time)
        m_registrations.push_back(Registration{path, WholeSeconds(*time)});
    SortBySoonest(m_registrations);
    SaveLocked();
    // This flag is what the wait in Serve tests, so it must be set before the wake. With no thread
    // serving there is nobody to wake, and Serve reads the list when it starts.
    m_changed = true;
    if (m_server)
        m_device.Wake(*m_server);
    return true;
}

std::vector<RunAtTimeService::Registration> RunAtTimeService::Pending() const {
    std::lock_guard guard(m_device.lock());
    return m_registrations;
}

DWORD RunAtTimeService::Serve() {
    Thread& self = CurrentThread();
    std::unique_lock guard(m_device.lock());
    // One thread fires the registrations; a second start has nothing to do.
    if (m_server)
        return 0;
    m_server = &self;
    // Declared after the guard, so it is destroyed before the guard is. The loop below has no exit
    // of its own; this clears the pointer when the thread unwinds, so that Register does not wake
    // a thread that is gone.
    struct Leave {
        RunAtTimeService& service;
        ~Leave() { service.m_server = nullptr; }
    } leave{*this};
    for (;;) {
        // Read afresh on each pass, since the local time may have been changed during the wait.
        const std::int64_t now = m_device.clock().LocalMs();
        if (!m_registrations.empty() && DueMs(m_registrations.front().time) <= now) {
            // Copied, because the entry is erased before its path is used.
            const Registration due = m_registrations.front();
            m_registrations.erase(m_registrations.begin());
            // Saved before the program starts, so a restart in between does not fire the same
            // registration twice.
            SaveLocked();
            // Released for the start, as Register takes the same lock. The list may change
            // meanwhile, so the loop begins again from the front; that also fires several overdue
            // entries one after another.
            guard.unlock();
            m_device.StartProcess(due.path, APP_RUN_AT_TIME);
            guard.lock();
            continue;
        }
        // Stays empty when nothing is registered, and the wait then has no time limit.
        std::optional<std::uint64_t> deadline;
        if (!m_registrations.empty()) {
            // The front entry lies after now here, so the difference is positive and the cast
            // keeps it. An entry due in 150 seconds is waited for in steps of 60, 60 and 30
            // seconds.
            const auto wait = static_cast<std::uint64_t>(DueMs(m_registrations.front().time) - now);
            deadline = m_device.clock().Ticks() + std::min(wait, kRecheckMs);
        }
        m_device.Block(
            guard, self, [this] { return m_changed; }, deadline);
        // Cleared under the lock, after which the next pass reads the whole list, so no change is
        // missed. A Register during StartProcess leaves the flag set, and the next wait finds its
        // condition already met.
        m_changed = false;
    }
}

BOOL CeRunAppAtTime(LPCWSTR appName, const SYSTEMTIME* time) {
    // Tested before the call, because Register takes a string and one cannot be built from a null
    // pointer.
    if (!appName)
        return FALSE;
    return CurrentDevice().service<RunAtTimeService>().Register(appName, time) ? TRUE : FALSE;
}

} // namespace ce
