/*
 * Turns the configured application names into process ids and answers from those ids whether a
 * process gets finger scrolling. Rebuild replaces the whole list, so IsEligible speaks for the
 * processes seen at the last rebuild. Names match whole, with only the letters A to Z compared
 * without case.
 */
#include "fingerscroll/ProcessFilter.h"

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Toolhelp.h"

#include <algorithm>
#include <string_view>

namespace swipedeck {

namespace {

// Processes, threads, modules and heaps: the snapshot the phone's process walkers take.
constexpr ce::DWORD kSnapshotEverything = ce::TH32CS_SNAPALL;

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return Lower(x) == Lower(y);
           });
}

} // namespace

void ProcessFilter::Rebuild() {
    // Clearing comes first, so an early return leaves an empty list: every process is then
    // eligible when the list excludes, and none when only listed ones count.
    m_listed.clear();
    if (m_config.apps().empty())
        return;
    ce::HANDLE snapshot = ce::CreateToolhelp32Snapshot(kSnapshotEverything, 0);
    if (snapshot == ce::INVALID_HANDLE_VALUE || !snapshot)
        return;
    ce::PROCESSENTRY32 entry;
    for (bool more = ce::Process32First(snapshot, &entry); more && m_listed.size() < kMaxListed;
         more = ce::Process32Next(snapshot, &entry)) {
        const std::u16string_view exe(entry.szExeFile);
        const auto& apps = m_config.apps();
        if (std::any_of(apps.begin(), apps.end(), [&](const std::u16string& name) { return SameName(name, exe); }))
            m_listed.push_back(entry.th32ProcessID);
        // Each step starts from a new entry, so nothing of the previous process is left in it.
        entry = ce::PROCESSENTRY32{};
    }
    ce::CloseToolhelp32Snapshot(snapshot);
}

bool ProcessFilter::IsEligible(ce::DWORD processId) const {
    const bool listed = std::find(m_listed.begin(), m_listed.end(), processId) != m_listed.end();
    return m_config.filter() == SlidewiseConfig::Filter::OnlyListed ? listed : !listed;
}

} // namespace swipedeck
