// The standard controls in a dialog made from a template, driven as a user and a script drive them:
// taps, typed text, keys and messages; the class library's data exchange between the dialog's
// members and its controls; the console's `items` and `text`; and text that shows on the screen.

#include "platform/gdi/Gdi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/user/CommonControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MessageBoxLog.h"
#include "platform/user/Resources.h"
#include "platform/user/Screen.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"
#include "tests/common/ProbeRecord.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

namespace travona::testing {
namespace {

// Starts a small program that shows one dialog full of standard controls, then checks from outside
// what taps, typed text and messages do to it. The fixture installs and starts the program, waits
// until the dialog is up and finds it by its title. Tests act through the console or by sent
// messages, then read the controls back. The dialog's notifications and the program's final values
// go into one record, which Take empties, so a test compares what came since the last Take. The
// tests' own window calls are made inside a HostScope, which is closed again before Console or
// Idle is used.
constexpr ce::WORD kControlsDialog = 300;
constexpr int kLabel = 1001;
constexpr int kName = 1002;
constexpr int kPrompt = 1003;
constexpr int kType = 1004;
constexpr int kApply = 1005;
constexpr int kCount = 1006;
constexpr int kList = 1007;
constexpr int kTree = 1008;
// The longest name the dialog accepts. The tests stand on both sides of it: "Twelve chars" has
// exactly 12 characters and passes, "Thirteen char" has 13 and fails.
constexpr int kNameLimit = 12;

// Two of these are edits, and a test that names its window as class:Edit expects to reach kName,
// which stands before kCount. The combo box's height of 60 includes its open list; closed, the box
// is a single line high.
constexpr std::array kItems = {
    ce::DialogItemTemplate{ce::WC_STATIC, u"Name prefix:", kLabel, ce::WS_VISIBLE | ce::SS_LEFT, 0, 4, 4, 40, 10},
    ce::DialogItemTemplate{ce::WC_EDIT, u"", kName, ce::WS_VISIBLE | ce::WS_BORDER | ce::ES_AUTOHSCROLL, 0, 46, 2, 100,
                           12},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"Prompt when done", kPrompt, ce::WS_VISIBLE | ce::BS_AUTOCHECKBOX, 0, 4, 18,
                           140, 12},
    ce::DialogItemTemplate{ce::WC_EDIT, u"", kCount, ce::WS_VISIBLE | ce::WS_BORDER, 0, 46, 32, 40, 12},
    ce::DialogItemTemplate{ce::WC_COMBOBOX, u"", kType, ce::WS_VISIBLE | ce::CBS_DROPDOWNLIST, 0, 4, 48, 100, 60},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"Apply", kApply, ce::WS_VISIBLE | ce::BS_PUSHBUTTON, 0, 108, 48, 40, 14},
    ce::DialogItemTemplate{ce::WC_LISTVIEW, u"", kList,
                           ce::WS_VISIBLE | ce::LVS_REPORT | ce::LVS_NOCOLUMNHEADER | ce::LVS_SINGLESEL, 0, 4, 70, 70,
                           50},
    ce::DialogItemTemplate{ce::WC_TREEVIEW, u"", kTree, ce::WS_VISIBLE, 0, 78, 70, 70, 50},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"OK", static_cast<ce::WORD>(ce::IDOK),
                           ce::WS_VISIBLE | ce::BS_DEFPUSHBUTTON, 0, 4, 150, 50, 14},
};
constexpr std::array kDialogs = {
    // Below the taskbar, as the phone's dialogs are.
    ce::DialogTemplate{kControlsDialog, u"Controls", ce::WS_POPUP | ce::WS_VISIBLE | ce::WS_CAPTION, 0, 0, 20, 150,
                       168, u"Tahoma", 8, kItems},
};
constexpr ce::ResourceTable kResources{kDialogs, {}, {}};

using Record = travona::testing::ProbeRecord;

// A settings dialog as a program writes one: members shown by data exchange, a combo box filled at
// initialisation, every notification written down.
class ControlsDialog final : public ce::ui::CDialog {
public:
    // The record is kept by reference and must outlive the dialog. It belongs to the fixture, so
    // it is still there for the result line written after the dialog has ended.
    explicit ControlsDialog(Record& record) : CDialog(kControlsDialog), m_record(record) {}

    // These starting values are what the controls must show once the dialog is up. They are public
    // because the program reads them back after DoModal, when the controls are gone and only the
    // members still hold what the user entered.
    std::u16string m_name = u"Capture";
    int m_prompt = 1;
    int m_count = 3;

protected:
    // The base class goes first because it runs the data exchange that fills the edits. That is
    // why their two EN_CHANGE lines stand before "init" in the record, an order SetUp checks.
    ce::BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        const ce::ui::CComboBox type(ce::GetDlgItem(m_hWnd, kType));
        for (const char16_t* entry : {u"Programs", u"Settings", u"Files"})
            type.AddString(entry);
        // A selection made by the program sends no CBN_SELCHANGE, so this adds nothing to the
        // record. SetUp compares the whole record and would fail if it did.
        type.SetCurSel(0);
        FillList();
        FillTree();
        m_record.Add("init");
        return ce::TRUE;
    }
    // Runs in both directions: members to controls at the start, controls to members on OK. The
    // length check directly follows the exchange of the field it checks, so a failure puts the
    // focus on that edit. It also works on the way in, where it gives the edit its typing limit of
    // 12.
    void DoDataExchange(ce::ui::CDataExchange* dx) override {
        ce::ui::DDX_Text(dx, kName, m_name);
        ce::ui::DDV_MaxChars(dx, m_name, kNameLimit);
        ce::ui::DDX_Check(dx, kPrompt, m_prompt);
        ce::ui::DDX_Text(dx, kCount, m_count);
    }
    // Only a WM_COMMAND with a control's handle in lParam is a notification. The WM_COMMAND the
    // tests post for OK has lParam 0 and leaves no line. Writing the line before the base class
    // acts puts the click on OK ahead of the result line, since handling that click can end the
    // dialog.
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        if (message == ce::WM_COMMAND && lParam != 0)
            m_record.Add(std::to_string(ce::LOWORD(wParam)) + " " + std::to_string(ce::HIWORD(wParam)));
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }

private:
    void FillList() {
        const ce::HWND list = ce::GetDlgItem(m_hWnd, kList);
        // Report view shows its items in columns, so one is inserted before the rows. The mask
        // names only the width, so the column gets no title.
        ce::LVCOLUMN column;
        column.mask = ce::LVCF_WIDTH;
        column.cx = 80;
        ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
        for (const char16_t* text : {u"Phone", u"Calendar"}) {
            std::u16string copy(text);
            ce::LVITEM item;
            item.mask = ce::LVIF_TEXT;
            // An index past the end appends, so the rows keep the order of the array: Phone is row
            // 0 and Calendar row 1. Inserting both at 0 would turn them round.
            item.iItem = 99;
            item.pszText = copy.data();
            ce::SendMessage(list, ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
        }
    }
    void FillTree() {
        const ce::HWND tree = ce::GetDlgItem(m_hWnd, kTree);
        // Adds one node as the last child of its parent and returns its handle, which the next
        // level needs as its parent. The text is copied because pszText points to writable
        // characters; the copy lives until the sent message has returned.
        auto insert = [&](ce::HTREEITEM parent, const char16_t* text) {
            std::u16string copy(text);
            ce::TVINSERTSTRUCT insert;
            insert.hParent = parent;
            insert.hInsertAfter = ce::TVI_LAST;
            insert.item.mask = ce::TVIF_TEXT;
            insert.item.pszText = copy.data();
            return ce::HTREEITEM{static_cast<std::uint32_t>(
                ce::SendMessage(tree, ce::TVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&insert)))};
        };
        const ce::HTREEITEM open = insert(ce::TVI_ROOT, u"My Device");
        insert(open, u"Windows");
        // This node gets a child but is never expanded, so Travona has to stay out of the rows
        // that the console's items command lists.
        const ce::HTREEITEM closed = insert(open, u"Program Files");
        insert(closed, u"Travona");
        insert(ce::TVI_ROOT, u"Storage Card");
        // Expanded only after its children are in, since a node without children has nothing to
        // open.
        ce::SendMessage(tree, ce::TVM_EXPAND, ce::TVE_EXPAND, static_cast<ce::LPARAM>(open.value));
    }

    Record& m_record;
};

// Turns each UTF-16 unit into one char, so it is meant for ASCII text, which is what the tests
// pass.
std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class StandardControlsTest : public DeviceFixture {
protected:
    // The lambda is the program's main function. Common controls are initialised before the dialog
    // is made, because its template names the list view and tree view classes. DoModal returns
    // only when the dialog ends, so the result line is the last one recorded, and its value
    // becomes the exit code the tests wait for. The name "controls" ties together the code, its
    // resources and the file SetUp installs.
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"controls", [this](ce::HINSTANCE, const std::u16string&, int) {
            ce::InitCommonControls();
            ControlsDialog dialog(m_record);
            const auto result = dialog.DoModal();
            m_record.Add("result " + std::to_string(result) + " name " + Utf8(dialog.m_name) + " prompt " +
                         std::to_string(dialog.m_prompt) + " count " + std::to_string(dialog.m_count));
            return static_cast<int>(result);
        });
        ce::RegisterImageResources(device, u"controls", kResources);
    }

    // The order counts: the program is installed, started and left to run until idle, and only
    // then can its dialog be found.
    void SetUp() override {
        DeviceFixture::SetUp();
        InstallImage(u"\\Windows\\Controls.exe", "controls");
        m_process = Start(u"\\Windows\\Controls.exe");
        Idle();
        ce::Device::HostScope scope(device());
        m_dialog = ce::FindWindow(ce::ui::kDialogClass, u"Controls");
        ASSERT_TRUE(m_dialog);
        // Data exchange filled the edits, as a program's WM_SETTEXT does.
        ASSERT_EQ(m_record.Take(), (std::vector<std::string>{Code(kName, ce::EN_CHANGE), Code(kCount, ce::EN_CHANGE), "init"}));
    }

    ce::HWND Item(int id) {
        ce::Device::HostScope scope(device());
        return ce::GetDlgItem(m_dialog, id);
    }
    // In screen coordinates, which are what the console's tap, down, move and up take.
    ce::RECT ScreenRect(int id) {
        ce::Device::HostScope scope(device());
        ce::RECT rect{};
        ce::GetWindowRect(ce::GetDlgItem(m_dialog, id), &rect);
        return rect;
    }
    static ce::POINT Centre(const ce::RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // A tap is input that the program handles in its own time. Idle waits for that, so the caller
    // can read the outcome at once.
    void Tap(ce::POINT at) {
        Console("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
        Idle();
    }
    // A sent message is answered before this returns, so its effect can be checked without an
    // Idle.
    ce::LRESULT Send(int id, ce::UINT message, ce::WPARAM wParam = 0, ce::LPARAM lParam = 0) {
        ce::Device::HostScope scope(device());
        return ce::SendDlgItemMessage(m_dialog, id, message, wParam, lParam);
    }
    std::u16string TextOf(int id) {
        ce::Device::HostScope scope(device());
        char16_t buffer[256] = {};
        ce::GetDlgItemText(m_dialog, id, buffer, 256);
        return buffer;
    }
    // Counts as the program's own change, yet still makes the edit send EN_CHANGE. Tests that
    // compare the whole record empty it afterwards.
    void SetText(int id, const char16_t* text) {
        ce::Device::HostScope scope(device());
        ce::SetDlgItemText(m_dialog, id, text);
    }
    bool DialogOpen() {
        ce::Device::HostScope scope(device());
        return ce::IsWindow(m_dialog) && ce::IsWindowVisible(m_dialog);
    }
    // Builds a line just as OnWndMsg writes it, the control's id and then the notification code. A
    // click on OK, with id 1 and BN_CLICKED as 0, gives "1 0".
    std::string Code(int id, ce::WORD code) { return std::to_string(id) + " " + std::to_string(code); }

    // Filled by the running program and emptied by the test.
    Record m_record;
    std::shared_ptr<ce::Process> m_process;
    ce::HWND m_dialog;
};

struct ItemLine {
    std::string text;
    ce::RECT rect;
};

// Reads lines such as 1 "Calendar" 4,90,74,100. The quotes are at 2 and 11, so the text is the 8
// characters from 3 on, and the rectangle follows the second quote. Searching for the closing
// quote from the right keeps quotes inside a text intact. Each line must also begin with its own
// index, counted from 0.
std::vector<ItemLine> ParseItems(const std::string& listing) {
    std::vector<ItemLine> lines;
    std::istringstream in(listing);
    std::string line;
    for (int expected = 0; std::getline(in, line); ++expected) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        EXPECT_EQ(line.substr(0, open), std::to_string(expected) + " ");
        ItemLine item;
        item.text = line.substr(open + 1, close - open - 1);
        std::sscanf(line.c_str() + close + 1, " %d,%d,%d,%d", &item.rect.left, &item.rect.top, &item.rect.right,
                    &item.rect.bottom);
        lines.push_back(item);
    }
    return lines;
}

TEST_F(StandardControlsTest, InitialisationShowsTheMembersAndOkStoresWhatTheUserChanged) {
    EXPECT_EQ(TextOf(kName), u"Capture");
    EXPECT_EQ(Send(kPrompt, ce::BM_GETCHECK), static_cast<ce::LRESULT>(ce::BST_CHECKED));
    EXPECT_EQ(TextOf(kCount), u"3");
    EXPECT_EQ(Send(kName, ce::EM_GETLIMITTEXT), kNameLimit) << "the check's limit reaches the edit";

    // The tap gives the edit the focus and leaves the caret behind the text, so what is typed next
    // is appended: "Capture" becomes "Capture Two", 11 characters and within the limit.
    Tap(Centre(ScreenRect(kName)));
    EXPECT_EQ(Item(kName), [&] {
        ce::Device::HostScope scope(device());
        return ce::GetFocus();
    }());
    Console("text \" Two\"");
    Tap(Centre(ScreenRect(kPrompt)));
    // The blanks around the number must not matter: the exchange has to store 42.
    SetText(kCount, u" 42 ");
    // Drops the lines the edits and the check box have caused, so that only the click on OK and
    // the result are left to compare.
    m_record.Take();
    Tap(Centre(ScreenRect(ce::IDOK)));
    // Waiting for the exit comes before reading the record, because the program writes its result
    // line only after the dialog has closed.
    ASSERT_EQ(WaitExit(*m_process), static_cast<ce::DWORD>(ce::IDOK));
    EXPECT_EQ(m_record.Take(), (std::vector<std::string>{Code(ce::IDOK, ce::BN_CLICKED),
                                                          "result 1 name Capture Two prompt 0 count 42"}));
}

TEST_F(StandardControlsTest, AFailedCheckKeepsTheDialogOpenWithTheFocusOnTheControlAtFault) {
    struct Case {
        const char16_t* name;
        const char16_t* count;
        ce::HWND focus;
        std::u16string why;
    };
    // The handles are looked up while the dialog is open. They stay valid through the loop because
    // a failed check never closes it.
    const Case cases[] = {
        // One over the limit, set by the program: typing could not have made it.
        {u"Thirteen char", u"3", Item(kName), u"Please enter no more than 12 characters."},
        {u"Fine", u"three", Item(kCount), u"Please enter an integer."},
        {u"Fine", u"99999999999", Item(kCount), u"Please enter an integer."}, // no int holds it
    };
    for (const auto& c : cases) {
        SetText(kName, c.name);
        SetText(kCount, c.count);
        // Posted, not sent: a failed check opens a message box, and a sent message would not
        // return until that box was answered, which this same test does further down.
        Console("post class:Dialog 0x0111 1 0"); // WM_COMMAND IDOK
        Idle();
        // The user is told why, over the dialog, and answers it.
        const auto boxes = device().service<ce::MessageBoxLog>().boxes();
        ASSERT_FALSE(boxes.empty()) << Utf8(c.count);
        EXPECT_EQ(boxes.back().text, c.why);
        EXPECT_EQ(boxes.back().caption, u"Controls");
        // The log holds the box from the moment it opens, with 0 as its result until it is
        // answered.
        EXPECT_EQ(boxes.back().result, 0) << "still up";
        // Enter presses the box's default button. The dialog can be checked only once the box is
        // gone, as the box holds the focus while it is up.
        Console("key 0x0D");
        Idle();
        EXPECT_TRUE(DialogOpen()) << Utf8(c.name) << " " << Utf8(c.count);
        ce::Device::HostScope scope(device());
        EXPECT_FALSE(ce::FindWindow(ce::kMessageBoxClass, nullptr));
        EXPECT_EQ(ce::GetFocus(), c.focus) << Utf8(c.count);
        // Both start with values that the right answer never has here, so the test also shows that
        // the control wrote them. For "three" the answer must be 0 and 5.
        ce::DWORD start = 9;
        ce::DWORD end = 0;
        ce::SendMessage(c.focus, ce::EM_GETSEL, reinterpret_cast<ce::WPARAM>(&start), reinterpret_cast<ce::LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<ce::DWORD>(ce::GetWindowTextLength(c.focus))) << "the text at fault is selected";
    }
    // Exactly at the limit, and with a minus sign: both must pass. No message box opens this time,
    // so the command can be sent. The check box was never touched and still gives prompt 1.
    SetText(kName, u"Twelve chars");
    SetText(kCount, u"-7");
    Console("send class:Dialog 0x0111 1 0");
    ASSERT_EQ(WaitExit(*m_process), static_cast<ce::DWORD>(ce::IDOK));
    EXPECT_EQ(m_record.Take().back(), "result 1 name Twelve chars prompt 1 count -7");
}

TEST_F(StandardControlsTest, AComboEntryPickedThroughItemsAndTapChangesTheSelectionOnce) {
    Tap(Centre(ScreenRect(kType)));
    ASSERT_EQ(Send(kType, ce::CB_GETDROPPEDSTATE), ce::TRUE);
    EXPECT_EQ(m_record.Take(), (std::vector<std::string>{Code(kType, ce::CBN_SETFOCUS), Code(kType, ce::CBN_DROPDOWN)}));
    {
        ce::Device::HostScope scope(device());
        EXPECT_EQ(ce::GetForegroundWindow(), m_dialog) << "the open list does not take the front";
    }
    // The open list is a window of its own, of class ComboLBox, and can be listed only while it is
    // open. The texts and rectangles are copies, so they can still be checked after the pick has
    // closed it.
    const auto items = ParseItems(Console("items class:ComboLBox"));
    ASSERT_EQ(items.size(), 3u);
    const ce::RECT box = ScreenRect(kType);
    // Pen down and pen up are separate here, unlike in Tap, so that the front window can be
    // checked while the pen is still on the list.
    const auto stylus = [&](const char* action, ce::POINT p) {
        Console(std::string(action) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
        Idle();
    };
    stylus("down", Centre(items[2].rect));
    {
        ce::Device::HostScope scope(device());
        EXPECT_EQ(ce::GetForegroundWindow(), m_dialog) << "a tap on the open list leaves the dialog in front";
    }
    stylus("up", Centre(items[2].rect));
    EXPECT_EQ(items[0].text, "Programs");
    EXPECT_EQ(items[2].text, "Files");
    // The 1 is the list's frame, which lies between the box and the first entry.
    EXPECT_EQ(items[0].rect.top, box.bottom + 1) << "under the box, inside the list's frame";
    EXPECT_EQ(items[1].rect.top, items[0].rect.bottom);

    EXPECT_EQ(Send(kType, ce::CB_GETCURSEL), 2);
    EXPECT_EQ(Send(kType, ce::CB_GETDROPPEDSTATE), ce::FALSE);
    EXPECT_EQ(TextOf(kType), u"Files");
    // The order is part of the check: the choice is confirmed, the list closes, and only then is
    // the change reported.
    EXPECT_EQ(m_record.Take(), (std::vector<std::string>{Code(kType, ce::CBN_SELENDOK), Code(kType, ce::CBN_CLOSEUP),
                                                          Code(kType, ce::CBN_SELCHANGE)}));

    // Picking the entry already selected, a tap beside the list, and the program's own selection
    // change nothing the user did.
    Tap(Centre(box));
    Tap(Centre(ParseItems(Console("items class:ComboLBox"))[2].rect));
    Tap(Centre(box));
    Tap({box.right + 20, box.bottom + 4});
    EXPECT_EQ(Send(kType, ce::CB_GETDROPPEDSTATE), ce::FALSE);
    Send(kType, ce::CB_SETCURSEL, 1);
    // The list was opened twice and closed twice, once by picking Files again and once by the tap
    // beside it. That gives two CBN_CLOSEUP, one CBN_SELENDCANCEL and no CBN_SELCHANGE. The
    // program's selection of entry 1 shows in the text but adds no line.
    const auto lines = m_record.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Code(kType, ce::CBN_SELCHANGE)), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Code(kType, ce::CBN_CLOSEUP)), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Code(kType, ce::CBN_SELENDCANCEL)), 1);
    EXPECT_EQ(TextOf(kType), u"Settings");
}

TEST_F(StandardControlsTest, ComboMessagesKeepEntriesAndSelectionInStep) {
    struct Case {
        ce::UINT message;
        ce::WPARAM wParam;
        const char16_t* text;
        ce::LRESULT result;
        int selection;
    };
    // Starts with Programs, Settings, Files and Programs selected.
    const Case cases[] = {
        {ce::CB_INSERTSTRING, 0, u"Home", 0, 1},             // the selection moves with its entry
        {ce::CB_INSERTSTRING, 9, u"Far", ce::CB_ERR, 1},     // past the end
        {ce::CB_FINDSTRINGEXACT, static_cast<ce::WPARAM>(-1), u"files", 3, 1},
        {ce::CB_FINDSTRINGEXACT, static_cast<ce::WPARAM>(-1), u"File", ce::CB_ERR, 1},
        {ce::CB_FINDSTRINGEXACT, 3, u"HOME", 0, 1},          // after the start, round again
        {ce::CB_DELETESTRING, 1, nullptr, 3, -1},            // the selected entry goes: no selection
        {ce::CB_SETCURSEL, 2, nullptr, 2, 2},
        {ce::CB_SETCURSEL, 7, nullptr, ce::CB_ERR, -1},
        {ce::CB_DELETESTRING, 3, nullptr, ce::CB_ERR, -1},
        {ce::CB_ADDSTRING, 0, u"Tools", 3, -1},
        {ce::CB_GETCOUNT, 0, nullptr, 4, -1},
        {ce::CB_RESETCONTENT, 0, nullptr, ce::CB_OKAY, -1},
        {ce::CB_GETCOUNT, 0, nullptr, 0, -1},
    };
    // Each row works on what the rows before it left, so their order matters. Home at 0 moves
    // Programs to 1. A search for HOME that starts after 3 has passed the end and finds it at 0.
    // Deleting entry 1 answers with the 3 that remain: Home, Settings, Files. Selecting 7 is an
    // error that also clears the selection. Tools then goes in at 3, which makes 4.
    for (const auto& c : cases) {
        EXPECT_EQ(Send(kType, c.message, c.wParam, reinterpret_cast<ce::LPARAM>(c.text)), c.result)
            << "message " << c.message << " " << c.wParam;
        EXPECT_EQ(Send(kType, ce::CB_GETCURSEL), c.selection) << "message " << c.message;
    }
    EXPECT_EQ(TextOf(kType), u"");
    ce::Device::HostScope scope(device());
    const ce::ui::CComboBox combo(ce::GetDlgItem(m_dialog, kType));
    combo.AddString(u"One");
    EXPECT_EQ(combo.GetLBText(0), u"One");
    EXPECT_EQ(combo.GetLBTextLen(0), 3);
    // An index past the end gives an empty text but CB_ERR as the length, so only the length tells
    // a missing entry from an empty one.
    EXPECT_EQ(combo.GetLBText(5), u"");
    EXPECT_EQ(combo.GetLBTextLen(5), ce::CB_ERR);
    EXPECT_TRUE(m_record.Take().empty()) << "no message of the program's is a user's change";
}

TEST_F(StandardControlsTest, TypedTextStopsAtTheLimitAndBackspaceTakesCharactersBack) {
    struct Case {
        int limit; // 0: leave it
        const char* typed;
        int backspaces;
        std::u16string expected;
        int changes;
    };
    // Each row types into the text the previous one left. With limit 5, "abcdefg" stops at "abcde"
    // after 5 changes; two backspaces leave "abc", and "xy" fills it up again. Of the next nine
    // backspaces only 5 find a character. The last two rows type one character that takes two
    // UTF-16 units: under limit 1 nothing goes in, under limit 2 it goes in as one change and
    // comes out as another.
    const Case cases[] = {
        {5, "abcdefg", 0, u"abcde", 5},
        {0, "", 2, u"abc", 2},
        {0, "xy", 0, u"abcxy", 2},
        {0, "", 9, u"", 5}, // backspace on an empty edit changes nothing
        {1, "\xF0\x9F\x98\x80", 0, u"", 0}, // a surrogate pair never goes in by halves
        {2, "\xF0\x9F\x98\x80", 1, u"", 2}, // and one backspace takes both halves
    };
    SetText(kName, u"");
    Send(kName, ce::EM_SETSEL, 0, -1);
    Tap(Centre(ScreenRect(kName)));
    // The lines from clearing the text and taking the focus are dropped, so the first row counts
    // only its own changes.
    m_record.Take();
    for (const auto& c : cases) {
        if (c.limit)
            Send(kName, ce::EM_LIMITTEXT, static_cast<ce::WPARAM>(c.limit));
        if (*c.typed)
            Console(std::string("text \"") + c.typed + "\"");
        Idle(); // typed characters are posted; the backspaces below are sent, and sent messages go first
        for (int i = 0; i < c.backspaces; ++i)
            Console("send class:Edit 0x0102 8 1"); // WM_CHAR backspace
        Idle();
        EXPECT_EQ(TextOf(kName), c.expected) << c.typed << " " << c.backspaces;
        const auto lines = m_record.Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), Code(kName, ce::EN_CHANGE)), c.changes) << c.typed;
    }
    // A limit of 0 does not forbid typing; it asks for the largest limit there is.
    Send(kName, ce::EM_LIMITTEXT, 0);
    EXPECT_EQ(Send(kName, ce::EM_GETLIMITTEXT), ce::kEditLargestLimit);
    // A selection is replaced by what is typed; WM_SETTEXT is not held to the limit.
    SetText(kName, u"replace me");
    // With "replace" selected, the 3 characters of " me" would remain. Under limit 3 there is no
    // room for even one more, so typing is refused and the selection survives. Under limit 5 there
    // is room for two, and "ab" takes the place of "replace".
    Send(kName, ce::EM_LIMITTEXT, 3);
    Send(kName, ce::EM_SETSEL, 0, 7);
    Console("text ab");
    Idle();
    EXPECT_EQ(TextOf(kName), u"replace me") << "typing that cannot fit keeps the selection";
    Send(kName, ce::EM_LIMITTEXT, 5);
    Console("text ab");
    Idle();
    EXPECT_EQ(TextOf(kName), u"ab me");
}

TEST_F(StandardControlsTest, AnEditStartsWithThePlatformsLimit) {
    ce::Device::HostScope scope(device());
    // A new edit is made because the data exchange has already given the dialog's name edit a
    // limit of its own.
    const ce::HWND edit = ce::CreateWindowEx(0, ce::WC_EDIT, u"", ce::WS_CHILD, 0, 0, 50, 20, m_dialog, ce::HMENU{77},
                                             ce::HINSTANCE{}, nullptr);
    ASSERT_TRUE(edit);
    EXPECT_EQ(ce::SendMessage(edit, ce::EM_GETLIMITTEXT, 0, 0), ce::kEditDefaultLimit);
    EXPECT_EQ(ce::kEditDefaultLimit, 30000);
}

TEST_F(StandardControlsTest, ACheckBoxTogglesByTapAndClickButNotWhileDisabled) {
    const ce::POINT at = Centre(ScreenRect(kPrompt));
    struct Case {
        const char* action;
        ce::UINT check;
        int clicks;
    };
    // The box starts checked, from m_prompt, and each row starts from the state the one before it
    // left. The disabled row comes last because nothing enables the box again.
    const Case cases[] = {
        {"tap", ce::BST_UNCHECKED, 1},
        {"tap", ce::BST_CHECKED, 1},
        {"click", ce::BST_UNCHECKED, 1},
        {"set", ce::BST_CHECKED, 0},     // the program's own change is no click
        {"disabled", ce::BST_CHECKED, 0},
    };
    for (const auto& c : cases) {
        const std::string action = c.action;
        if (action == "tap") {
            Tap(at);
        } else if (action == "click") {
            Send(kPrompt, ce::BM_CLICK);
        } else if (action == "set") {
            ce::Device::HostScope scope(device());
            ce::CheckDlgButton(m_dialog, kPrompt, ce::BST_CHECKED);
        } else {
            {
                ce::Device::HostScope scope(device());
                ce::EnableWindow(ce::GetDlgItem(m_dialog, kPrompt), ce::FALSE);
            }
            // Both ways of clicking are tried on the disabled box, and neither may change it or
            // send BN_CLICKED.
            Tap(at);
            Send(kPrompt, ce::BM_CLICK);
        }
        Idle();
        ce::Device::HostScope scope(device());
        EXPECT_EQ(ce::IsDlgButtonChecked(m_dialog, kPrompt), c.check) << action;
        const auto lines = m_record.Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), Code(kPrompt, ce::BN_CLICKED)), c.clicks) << action;
    }
}

TEST_F(StandardControlsTest, APushButtonLooksPressedWhileHeldAndClicksOnlyWhenReleasedOnIt) {
    const ce::RECT r = ScreenRect(kApply);
    const auto stylus = [&](const char* action, ce::POINT p) {
        Console(std::string(action) + " " + std::to_string(p.x) + " " + std::to_string(p.y));
        Idle();
    };
    stylus("down", Centre(r));
    EXPECT_EQ(Send(kApply, ce::BM_GETSTATE) & ce::BST_PUSHED, ce::BST_PUSHED);
    // Five pixels beyond the lower right corner, with the pen still down. The button must give up
    // its pressed look before the pen is lifted.
    stylus("move", {r.right + 5, r.bottom + 5});
    EXPECT_EQ(Send(kApply, ce::BM_GETSTATE) & ce::BST_PUSHED, 0u) << "slid off: no longer pressed";
    stylus("up", {r.right + 5, r.bottom + 5});
    EXPECT_TRUE(m_record.Take().empty()) << "released off the button: no click";
    // A full press after the abandoned one shows that the button has not been left stuck: one
    // press, one click.
    stylus("down", Centre(r));
    stylus("up", Centre(r));
    EXPECT_EQ(Send(kApply, ce::BM_GETSTATE) & ce::BST_PUSHED, 0u);
    EXPECT_EQ(m_record.Take(), std::vector<std::string>{Code(kApply, ce::BN_CLICKED)});
}

TEST_F(StandardControlsTest, ItemsListsListAndTreeRowsThatATapSelects) {
    // The list is named by its handle, written in hexadecimal, and the tree below by its class, so
    // both ways of naming a window are used. The text is 10 characters and its end mark, which fit
    // the 16.
    const auto rows = ParseItems(Console("items " + [&] {
        char handle[16];
        std::snprintf(handle, sizeof handle, "0x%08X", Item(kList).value);
        return std::string(handle);
    }()));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Phone");
    EXPECT_EQ(rows[1].text, "Calendar");
    const ce::RECT list = ScreenRect(kList);
    // The first row starts at the control's very corner, since the list has neither a column
    // header nor a border.
    EXPECT_EQ(rows[0].rect.top, list.top);
    EXPECT_EQ(rows[0].rect.left, list.left);
    Tap(Centre(rows[1].rect));
    // A start of -1 makes the search begin with the first row.
    EXPECT_EQ(Send(kList, ce::LVM_GETNEXTITEM, static_cast<ce::WPARAM>(-1), ce::LVNI_SELECTED), 1);

    // Depth-first, without what lies under the collapsed folder.
    const auto nodes = ParseItems(Console("items class:SysTreeView32"));
    std::vector<std::string> texts;
    for (const auto& n : nodes)
        texts.push_back(n.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"My Device", "Windows", "Program Files", "Storage Card"}));
    EXPECT_GT(nodes[1].rect.left, nodes[0].rect.left) << "a child's label is indented";
    Tap(Centre(nodes[3].rect));
    // The caret is the tree's selected node. It comes back as a handle, so the node's text is
    // fetched through that handle to see which one the tap reached.
    const auto caret = static_cast<std::uint32_t>(Send(kTree, ce::TVM_GETNEXTITEM, ce::TVGN_CARET, 0));
    char16_t text[64] = {};
    ce::TVITEM item;
    item.mask = ce::TVIF_TEXT;
    item.hItem = ce::HTREEITEM{caret};
    item.pszText = text;
    item.cchTextMax = 64;
    Send(kTree, ce::TVM_GETITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
    EXPECT_EQ(std::u16string(text), u"Storage Card");
}

TEST_F(StandardControlsTest, ItemsAndTextRefuseWhatTheyCannotServe) {
    // A console of the test's own, because Execute also tells whether the command succeeded, which
    // the fixture's Console does not show in the text it returns.
    travona::Console console(phone());
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    const Case cases[] = {
        {{"items", "class:Edit"}, "class:Edit is of class Edit."},
        {{"items", "class:ComboBox"}, "tap the box, then name class:ComboLBox"},
        {{"items", "class:NoSuchClass"}, "NoSuchClass"},
        {{"items"}, "items takes WINDOW"},
        {{"text", "a", "b"}, "text takes TEXT, one word"},
    };
    for (const auto& c : cases) {
        const ConsoleResult result = console.Execute(c.words);
        EXPECT_FALSE(result.ok) << c.words[0];
        EXPECT_NE(result.text.find(c.error), std::string::npos) << result.text;
    }
    {
        ce::Device::HostScope scope(device());
        // Typed text goes to the window with the focus, so without one the command must refuse and
        // say what to do.
        ce::SetFocus(ce::HWND{});
    }
    const ConsoleResult unfocused = console.Execute({"text", "abc"});
    EXPECT_FALSE(unfocused.ok);
    EXPECT_EQ(unfocused.text, "text needs a window with the focus; tap an edit box first.");
}

// The differences of the three colour channels added up: 0 for equal colours, 765 between black
// and white.
int Distance(ce::COLORREF a, ce::COLORREF b) {
    return std::abs(ce::GetRValue(a) - ce::GetRValue(b)) + std::abs(ce::GetGValue(a) - ce::GetGValue(b)) +
           std::abs(ce::GetBValue(a) - ce::GetBValue(b));
}

// Text shows on the screen in every control, at either scale, in the dialog's font.
class StandardControlsShotTest : public StandardControlsTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The parameter is the width and height of the screen, so the whole fixture, dialog included,
    // runs once for each size.
    std::pair<int, int> Screen() const override { return GetParam(); }
};

TEST_P(StandardControlsShotTest, EveryControlDrawsItsText) {
    SetText(kName, u"Capture");
    Idle();
    Tap(Centre(ScreenRect(kType)));
    // Taken after the tap on the combo box, so the picture includes the open list, whose first
    // entry is checked with the controls.
    const ce::Surface shot = Shot();
    const int scale = GetParam().first >= 480 ? 2 : 1;
    std::vector<std::pair<std::string, ce::RECT>> boxes;
    for (int id : {kLabel, kName, kPrompt, kType, kApply})
        boxes.emplace_back("control " + std::to_string(id), ScreenRect(id));
    boxes.emplace_back("open list's first entry", ParseItems(Console("items class:ComboLBox")).at(0).rect);
    for (const auto& named : boxes) {
        const std::string& name = named.first;
        const ce::RECT r = named.second;
        // Inside the frame the commonest colour is the background; text is what stands out from it.
        const int inset = 2 * scale;
        std::map<ce::COLORREF, int> colours;
        for (int y = r.top + inset; y < r.bottom - inset; ++y)
            for (int x = r.left + inset; x < r.right - inset; ++x)
                ++colours[shot.pixel(x, y)];
        ASSERT_FALSE(colours.empty()) << name;
        // Picks the colour with the most pixels. On a tie the first in the map's order stays.
        ce::COLORREF background = 0;
        int most = 0;
        for (const auto& entry : colours)
            if (entry.second > most) {
                most = entry.second;
                background = entry.first;
            }
        int text = 0;
        // The limits start crossed over, so the first text pixel sets both. If none is found, the
        // height comes out as zero or less and fails the check below.
        int top = r.bottom;
        int bottom = r.top;
        for (int y = r.top + inset; y < r.bottom - inset; ++y)
            for (int x = r.left + inset; x < r.right - inset; ++x)
                if (Distance(shot.pixel(x, y), background) > 0x180) {
                    ++text;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The number of pixels grows with the square of the scale and the height in step with it:
        // more than 20 pixels and at least 6 rows at scale 1, more than 80 and at least 12 at
        // scale 2.
        EXPECT_GT(text, 20 * scale * scale) << name;
        EXPECT_GE(bottom - top + 1, 6 * scale) << name << ": letters as tall as the scale makes them";
    }
    const ce::RECT box = ScreenRect(kType);
    // One line of text plus a frame above and below, each as thick as the scale.
    EXPECT_EQ(box.bottom - box.top, Send(kType, ce::CB_GETITEMHEIGHT) + 2 * scale) << "the box is one line";
}

INSTANTIATE_TEST_SUITE_P(Scales, StandardControlsShotTest,
                         ::testing::Values(std::pair{240, 320}, std::pair{480, 640}));

} // namespace
} // namespace travona::testing
