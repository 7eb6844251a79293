/*
 * Supplies the entry points of the launcher's programs and registers them with the device under
 * their image names. Most entry points record the start, build a look from the command line and
 * run a window until it closes, returning 1 when the window cannot be made. The browser, notes,
 * Procwatch and Snapgrab share one template, while the media player adds a key shortcut. The
 * contacts program looks for a running window first and retitles it rather than opening another.
 */
#include "device/stock/LauncherPrograms.h"

#include "device/stock/ControlPanelProgram.h"
#include "device/stock/FileExplorerProgram.h"
#include "device/stock/SmallProgram.h"
#include "device/stock/StartRecord.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <string_view>

namespace travona::stock {

namespace {

constexpr ce::UINT kQuitKey = 0x51; // 'Q'

std::u16string Trimmed(std::u16string_view text) {
    const auto first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return {};
    const auto last = text.find_last_not_of(u" \t");
    return std::u16string(text.substr(first, last - first + 1));
}

// Changes ASCII letters only, which is enough for the view names it is compared with.
std::u16string Lowered(std::u16string s) {
    for (auto& c : s)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return s;
}

SmallProgram::Look PlainLook(const char16_t* windowClass, const char16_t* title, const std::u16string& commandLine) {
    return SmallProgram::Look{windowClass, title, title, {u"Opened with: " + commandLine}};
}

// A program that shows its window and nothing more.
template <const char16_t* const& Record, const char16_t* const& Class, const char16_t* const& Title>
int PlainMain(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    // The start is recorded before the window is made, so it counts even when Create fails.
    RecordStart(Record, commandLine);
    SmallProgram program(instance, PlainLook(Class, Title, commandLine));
    if (!program.Create())
        return 1;
    return program.Run();
}

// The media player quits on Ctrl+Q, as the phone's does.
class MediaPlayer final : public SmallProgram {
public:
    using SmallProgram::SmallProgram;

protected:
    // Key messages arrive one at a time, so the state of Ctrl is kept between them: Ctrl down sets
    // it, Ctrl up clears it, and Q closes the window only in between. A Q without Ctrl falls
    // through to the last branch and is reported as not handled. The close is posted, so it is
    // processed after this handler has returned.
    bool OnMessage(ce::UINT message, ce::WPARAM wParam, ce::LPARAM, ce::LRESULT& result) override {
        if (message == ce::WM_KEYDOWN && wParam == ce::VK_CONTROL)
            m_control = true;
        else if (message == ce::WM_KEYUP && wParam == ce::VK_CONTROL)
            m_control = false;
        else if (message == ce::WM_KEYDOWN && wParam == kQuitKey && m_control)
            ce::PostMessage(window(), ce::WM_CLOSE, 0, 0);
        else
            return false;
        result = 0;
        return true;
    }

private:
    bool m_control = false;
};

int MediaPlayerMain(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    RecordStart(u"wmplayer", commandLine);
    MediaPlayer program(instance, PlainLook(kMediaPlayerClass, kMediaPlayerTitle, commandLine));
    if (!program.Create())
        return 1;
    return program.Run();
}

// Contacts, calendar and tasks are one program; its argument picks the view, and a second start
// switches the running one.
SmallProgram::Look OutlookLook(const std::u16string& commandLine) {
    // Blanks and case do not matter: " Calendar " picks the calendar. Any argument other than
    // "calendar" or "tasks", an empty one included, picks Contacts.
    const std::u16string view = Lowered(Trimmed(commandLine));
    const char16_t* title = view == u"calendar" ? u"Calendar" : view == u"tasks" ? u"Tasks" : u"Contacts";
    return SmallProgram::Look{kOutlookClass, title, title, {u"Opened with: " + commandLine}};
}

int OutlookMain(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    RecordStart(u"poutlook", commandLine);
    // One window class serves all three views, so a start for tasks also finds a window that shows
    // the calendar.
    if (const ce::HWND running = SmallProgram::BringForward(kOutlookClass)) {
        const auto look = OutlookLook(commandLine);
        ce::SetWindowText(running, look.title.c_str());
        ce::InvalidateRect(running, nullptr, ce::FALSE);
        return 0;
    }
    SmallProgram program(instance, OutlookLook(commandLine));
    if (!program.Create())
        return 1;
    return program.Run();
}

// PlainMain takes its strings as references to named pointers because a string literal cannot be a
// template argument, so each record name needs a constant here.
constexpr const char16_t* kBrowserRecord = u"iexplore";
constexpr const char16_t* kNotesRecord = u"notes";
constexpr const char16_t* kProcwatchRecord = u"procwatch";
constexpr const char16_t* kSnapgrabRecord = u"snapgrab";

} // namespace

void RegisterLauncherPrograms(ce::Device& device) {
    device.RegisterImage(u"iexplore", PlainMain<kBrowserRecord, kBrowserClass, kBrowserTitle>);
    device.RegisterImage(u"wmplayer", MediaPlayerMain);
    device.RegisterImage(u"notes", PlainMain<kNotesRecord, kNotesClass, kNotesTitle>);
    device.RegisterImage(u"poutlook", OutlookMain);
    device.RegisterImage(u"fexplore", FileExplorerProgram::Main);
    device.RegisterImage(u"ctlpnl", ControlPanelProgram::Main);
    device.RegisterImage(u"procwatch", PlainMain<kProcwatchRecord, kProcwatchClass, kProcwatchTitle>);
    device.RegisterImage(u"snapgrab", PlainMain<kSnapgrabRecord, kSnapgrabClass, kSnapgrabTitle>);
}

} // namespace travona::stock
