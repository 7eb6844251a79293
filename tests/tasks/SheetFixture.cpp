/*
 * Drives a running Taskwarden by soft keys, taps and console commands, and reads its settings
 * sheet back through window messages. A lookup begins at the sheet's window, goes through its
 * pages to the one holding an id, and ends at that control. Handles are looked up afresh for each
 * call, so the process pointer is the one thing kept between calls. OpenSheet has to come first,
 * because the lookups need the sheet on the screen.
 */
#include "tests/tasks/SheetFixture.h"

#include "tasks/ChooserResult.h"
#include "tasks/TaskwardenIds.h"

#include "platform/shell/MenuBar.h"
#include "platform/shell/Shortcut.h"
#include "platform/ui/PropertySheet.h"
#include "platform/user/CommonControls.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"

#include <filesystem>

namespace taskwarden::testing {

namespace {
// A device path: WriteFile and ReadFile take it as it stands, while std::filesystem calls need it
// mapped by HostPath first.
constexpr const char16_t* kHomeFile = u"\\Program Files\\Travona\\TaskHomeApp.dat";
} // namespace

ce::HWND SheetFixture::OpenSheet() {
    m_taskwarden = StartTaskwarden();
    PressSoftKey(SoftKey::Left);
    return Sheet();
}

void SheetFixture::CloseTaskwarden() {
    PressSoftKey(SoftKey::Right);
    if (m_taskwarden) {
        // A timeout fails the test without leaving the function, so the pointer is still dropped
        // and the device still settles.
        EXPECT_TRUE(WaitExit(*m_taskwarden, std::chrono::seconds(10)));
    }
    m_taskwarden.reset();
    Idle();
}

ce::HWND SheetFixture::Sheet() {
    ce::Device::HostScope scope(device());
    return ce::FindWindow(u"Dialog", u"KaloOption");
}

ce::HWND SheetFixture::PageOf(int id) {
    const ce::HWND sheet = Sheet();
    ce::Device::HostScope scope(device());
    // GetDlgItem looks at direct children only, so the walk stops at the page that owns the
    // control itself. The first match wins, so an id has to be unique across the pages.
    for (ce::HWND child = ce::GetWindow(sheet, ce::GW_CHILD); child; child = ce::GetWindow(child, ce::GW_HWNDNEXT))
        if (ce::GetDlgItem(child, id))
            return child;
    return {};
}

ce::HWND SheetFixture::Control(int id) {
    const ce::HWND page = PageOf(id);
    ce::Device::HostScope scope(device());
    return ce::GetDlgItem(page, id);
}

bool SheetFixture::Enabled(int id) {
    const ce::HWND control = Control(id);
    ce::Device::HostScope scope(device());
    return ce::IsWindowEnabled(control) != ce::FALSE;
}

bool SheetFixture::Checked(int id) { return Send(Control(id), ce::BM_GETCHECK) == ce::BST_CHECKED; }

std::u16string SheetFixture::Text(int id) {
    const ce::HWND control = Control(id);
    ce::Device::HostScope scope(device());
    // The extra unit is for the terminator, which GetWindowText writes but leaves out of its
    // result. For "Save" the buffer is 5 long, the call returns 4, and the resize cuts the
    // terminator off. An empty text goes from 1 to 0.
    std::u16string text(static_cast<std::size_t>(ce::GetWindowTextLength(control)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(ce::GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SheetFixture::Press(int id) {
    // Apart from the tap before, so two presses are two taps and not a double tap.
    Advance(1000);
    const ce::RECT r = ScreenRect(Control(id));
    Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void SheetFixture::ShowTab(int index) {
    ce::HWND tabs;
    ce::RECT r{};
    {
        const ce::HWND sheet = Sheet();
        ce::Device::HostScope scope(device());
        tabs = ce::GetDlgItem(sheet, static_cast<int>(ce::ui::kSheetTabControlId));
        // The item's rectangle comes back in the tab control's own coordinates, so its centre is
        // mapped to the screen before the tap. An item at 0,0,60,20 in a control at 0,200 is
        // tapped at 30,210.
        ce::SendMessage(tabs, ce::TCM_GETITEMRECT, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&r));
        ce::POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ce::ClientToScreen(tabs, &centre);
        // Carries the point out of the scope as an empty rectangle, whose left and top are the tap
        // position.
        r = {centre.x, centre.y, centre.x, centre.y};
    }
    Tap(r.left, r.top);
}

void SheetFixture::Tools(const std::string& item) {
    PressSoftKey(SoftKey::Left);
    Console("menu \"" + item + "\"");
    Idle();
}

void SheetFixture::CancelSheet() { PressSoftKey(SoftKey::Right); }

std::vector<std::u16string> SheetFixture::Rows() {
    const ce::HWND list = Control(IDC_HOME_LIST);
    ce::Device::HostScope scope(device());
    std::vector<std::u16string> rows;
    const auto count = ce::SendMessage(list, ce::LVM_GETITEMCOUNT, 0, 0);
    for (ce::LRESULT row = 0; row < count; ++row) {
        // Cleared for each row, so a row that yields no text gives an empty string and not the
        // text of the row before.
        char16_t text[300] = {};
        ce::LVITEM item;
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 300;
        ce::SendMessage(list, ce::LVM_GETITEMTEXT, static_cast<ce::WPARAM>(row), reinterpret_cast<ce::LPARAM>(&item));
        rows.emplace_back(text);
    }
    return rows;
}

int SheetFixture::SelectedRow() {
    // Starting from -1 puts row 0 in the search too. The result is -1 when no row is selected.
    return static_cast<int>(Send(Control(IDC_HOME_LIST), ce::LVM_GETNEXTITEM, static_cast<ce::WPARAM>(-1), ce::LVNI_SELECTED));
}

void SheetFixture::UseOneShortcut(const std::u16string& name, const std::u16string& program) {
    const std::u16string programs = u"\\Windows\\Start Menu\\Programs\\";
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(programs)))
        std::filesystem::remove_all(entry.path());
    WriteFile(programs + name + u".lnk", ce::ShortcutText(program, u""));
}

void SheetFixture::ChooseFirstProgram() {
    Press(IDC_ADD);
    // The chooser fills its list once it shows, and selects the first row.
    Advance(30);
    Idle();
    PressSoftKey(SoftKey::Left);
}

void SheetFixture::Answer(bool yes) {
    // The test skin has no message-box packs, so the question is the platform's box: its left soft
    // key is its first button, "Yes", the right one its last, "No".
    Console(yes ? "key 0x70" : "key 0x71");
    Idle();
}

std::string SheetFixture::HomeFile() { return ReadFile(kHomeFile); }
void SheetFixture::WriteHomeFile(const std::string& bytes) { WriteFile(kHomeFile, bytes); }
// Removing a file that does not exist is no error here, so a test may call this whether or not one
// was written.
void SheetFixture::RemoveHomeFile() { std::filesystem::remove(HostPath(kHomeFile)); }

} // namespace taskwarden::testing
