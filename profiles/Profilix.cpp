/*
 * Splits the command line into a request and a profile name, then carries the request out on a
 * worker thread while Run polls a flag. Both requests read settings through CProfileFile: applying
 * hands each one to the applier, checking compares each one until the first mismatch. The worker
 * posts its answer before it sets the flag, since Run may return as soon as it sees it.
 */
#include "profiles/Profilix.h"

#include "profiles/ProfileApplier.h"
#include "profiles/ProfileChecker.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileText.h"
#include "shared/ProfileContract.h"
#include "shared/TodayItem.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>

namespace profilix {

namespace {

using namespace travona;

constexpr ce::DWORD kPollMs = 200;
constexpr char16_t kPathSeparator = u'\\';

// Without a Today item window the answer is dropped. Posting keeps the worker from waiting for the
// receiver.
void TellTodayItem(ce::WPARAM wParam, ce::LPARAM lParam) {
    if (ce::HWND today = FindTodayItem())
        ce::PostMessage(today, kProfileResultMessage, wParam, lParam);
}

// The folder of the running program file, with its trailing backslash.
std::u16string ProgramFolder() {
    std::array<char16_t, ce::MAX_PATH> path{};
    const ce::DWORD length =
        ce::GetModuleFileName(ce::HMODULE{}, path.data(), static_cast<ce::DWORD>(path.size()));
    const std::u16string full(path.data(), std::min<std::size_t>(length, path.size()));
    const std::size_t separator = full.rfind(kPathSeparator);
    return separator == std::u16string::npos ? std::u16string() : full.substr(0, separator + 1);
}

} // namespace

// "#Work" becomes a check of "Work". Only the outer white space is trimmed, so "# Work" keeps the
// space in the name.
CProfilix::CProfilix(const std::u16string& commandLine) {
    const std::u16string_view argument = TrimProfileSpace(commandLine);
    if (!argument.empty() && argument.front() == kCheckPrefix) {
        m_request = Request::Check;
        m_profileName = argument.substr(1);
    } else {
        m_profileName = argument;
    }
}

int CProfilix::Run() {
    ce::HANDLE worker = ce::CreateThread(
        nullptr, 0,
        [this](void*) -> ce::DWORD {
            Work();
            return 0;
        },
        nullptr, 0, nullptr);
    if (!worker)
        return 0;
    // The first look comes one period after the start, so the program always lives at least that long
    // however quickly the worker is done.
    do {
        ce::Sleep(kPollMs);
    } while (!m_finished.load());
    // This only gives up the handle and does not stop the thread.
    ce::CloseHandle(worker);
    return 0;
}

void CProfilix::Work() {
    const std::u16string path = ProfilePath();
    if (m_request == Request::Apply) {
        Apply(path);
        // The result is the same whether or not the profile could be opened.
        TellTodayItem(kProfileApplied, kProfileResultOk);
    } else {
        TellTodayItem(kProfileChecked, Check(path) ? kProfileResultOk : kProfileResultDiffers);
    }
    m_finished.store(true);
}

void CProfilix::Apply(const std::u16string& path) {
    std::optional<CProfileFile> file = CProfileFile::Open(path);
    if (!file)
        return;
    CProfileApplier applier;
    while (std::optional<ProfileSetting> setting = file->Next())
        applier.Apply(*setting);
    // Sent after the last setting, so the taskbar gets the mode the applier ends up with.
    if (ce::HWND taskbar = ce::FindWindow(kTaskbarClass, kTaskbarTitle))
        ce::PostMessage(taskbar, kTaskbarSoundModeMessage, kTaskbarSoundModeCode, applier.sound_mode());
}

// A missing file counts as different, while a file that yields no settings matches.
bool CProfilix::Check(const std::u16string& path) {
    std::optional<CProfileFile> file = CProfileFile::Open(path);
    if (!file)
        return false;
    const CProfileChecker checker;
    while (std::optional<ProfileSetting> setting = file->Next()) {
        if (!checker.Matches(*setting))
            return false;
    }
    return true;
}

std::u16string CProfilix::ProfilePath() const {
    return CProfileFile::PathOf(ProgramFolder(), m_profileName);
}

} // namespace profilix
