// The keys and taps a dialog takes as the phone's dialogs take them: the characters that key presses
// type, Tab, Enter and Escape in a dialog, the dialog's own background and colours, and statics that
// a tap goes through unless they ask to be told of it.

#include "platform/gdi/Gdi.h"
#include "platform/ui/Dialog.h"
#include "platform/user/CommonControls.h"
#include "platform/user/DialogManager.h"
#include "platform/user/Resources.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"
#include "tests/common/ProbeRecord.h"

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace travona::testing {
namespace {

// Drives a dialog and a plain window with console key and tap commands and compares what they
// record. The programs write clicks, taps, keys and results as text lines into the fixture's
// record; the test sends a command, waits for the device to go idle, then takes the lines, which
// also empties the record. Open and the cases with a setup drop earlier lines, so a comparison
// sees just the step under test. Focus, text and window rectangles are asked of the device inside
// a HostScope.
constexpr ce::WORD kKeysDialog = 310;
constexpr int kCover = 1101;
constexpr int kUnder = 1102;
constexpr int kFirst = 1103;
constexpr int kCheck = 1104;
constexpr int kOff = 1105;
constexpr int kLabel = 1106;
constexpr int kCombo = 1107;
constexpr int kList = 1108;
constexpr int kApply = 1109;

constexpr ce::DWORD kTab = ce::WS_VISIBLE | ce::WS_TABSTOP;

// The order is the Tab order: first edit, check box, combo box, list, Apply, OK, and round again.
// The disabled edit is passed over despite its WS_TABSTOP, and Cancel lacks the style. Sizes are
// dialog units, not pixels, so the tests ask for window rectangles before they tap or read the
// screen.
constexpr std::array kItems = {
    // Made first, so it lies above the button at the same place.
    ce::DialogItemTemplate{ce::WC_STATIC, u"Cover", kCover, ce::WS_VISIBLE, 0, 4, 4, 60, 12},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"Under", kUnder, ce::WS_VISIBLE | ce::BS_PUSHBUTTON, 0, 4, 4, 60, 12},
    ce::DialogItemTemplate{ce::WC_EDIT, u"first", kFirst, kTab | ce::WS_BORDER, 0, 4, 20, 100, 12},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"Check", kCheck, kTab | ce::BS_AUTOCHECKBOX, 0, 4, 34, 100, 12},
    ce::DialogItemTemplate{ce::WC_EDIT, u"", kOff, kTab | ce::WS_DISABLED | ce::WS_BORDER, 0, 4, 48, 100, 12},
    ce::DialogItemTemplate{ce::WC_STATIC, u"Label", kLabel, ce::WS_VISIBLE, 0, 4, 62, 100, 10},
    ce::DialogItemTemplate{ce::WC_COMBOBOX, u"", kCombo, kTab | ce::CBS_DROPDOWNLIST, 0, 4, 74, 100, 40},
    ce::DialogItemTemplate{ce::WC_LISTVIEW, u"", kList,
                           kTab | ce::LVS_REPORT | ce::LVS_NOCOLUMNHEADER | ce::LVS_SINGLESEL, 0, 4, 90, 100, 30},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"Apply", kApply, kTab | ce::BS_DEFPUSHBUTTON, 0, 4, 126, 40, 14},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"OK", static_cast<ce::WORD>(ce::IDOK), kTab | ce::BS_PUSHBUTTON, 0, 50,
                           126, 40, 14},
    ce::DialogItemTemplate{ce::WC_BUTTON, u"Cancel", static_cast<ce::WORD>(ce::IDCANCEL),
                           ce::WS_VISIBLE | ce::BS_PUSHBUTTON, 0, 96, 126, 40, 14},
};
constexpr std::array kDialogs = {
    ce::DialogTemplate{kKeysDialog, u"Keys", ce::WS_POPUP | ce::WS_VISIBLE | ce::WS_CAPTION, 0, 0, 20, 150, 168,
                       u"Tahoma", 8, kItems},
};
constexpr ce::ResourceTable kResources{kDialogs, {}, {}};

constexpr ce::COLORREF kRed = ce::RGB(0xE0, 0x20, 0x20);
constexpr ce::COLORREF kBlue = ce::RGB(0x20, 0x40, 0xE0);

using Record = travona::testing::ProbeRecord;

// What the probe's dialog answers for its own colours, as a program may choose.
enum class Colours { Default, OwnBrushes };

// Writes down the clicks and taps it gets; leaves everything else to the dialog's defaults.
class KeysDialog final : public ce::ui::CDialog {
public:
    KeysDialog(Record& record, Colours colours) : CDialog(kKeysDialog), m_record(record), m_colours(colours) {}
    ~KeysDialog() override {
        ce::DeleteObject(m_red);
        ce::DeleteObject(m_blue);
    }

protected:
    // Fills the combo box and the list, then puts the focus on the first edit, where the tests
    // start counting Tabs. FALSE tells the dialog manager that the focus is already set; TRUE
    // would let it choose the control.
    ce::BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char16_t* entry : {u"One", u"Two"})
            ce::SendDlgItemMessage(m_hWnd, kCombo, ce::CB_ADDSTRING, 0, reinterpret_cast<ce::LPARAM>(entry));
        ce::SendDlgItemMessage(m_hWnd, kCombo, ce::CB_SETCURSEL, 0, 0);
        const ce::HWND list = ce::GetDlgItem(m_hWnd, kList);
        ce::LVCOLUMN column;
        column.mask = ce::LVCF_WIDTH;
        column.cx = 80;
        ce::SendMessage(list, ce::LVM_INSERTCOLUMN, 0, reinterpret_cast<ce::LPARAM>(&column));
        std::u16string text(u"Row");
        ce::LVITEM item;
        item.mask = ce::LVIF_TEXT;
        item.pszText = text.data();
        ce::SendMessage(list, ce::LVM_INSERTITEM, 0, reinterpret_cast<ce::LPARAM>(&item));
        ce::SetFocus(ce::GetDlgItem(m_hWnd, kFirst));
        return ce::FALSE;
    }
    // Answering true means the message is dealt with and `result` is its answer. The recording
    // steps fall through to the base class instead, so noting a click does not change what it
    // does.
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        // Code 0 is BN_CLICKED and STN_CLICKED, and also what Enter and Escape send; notifications
        // with other codes, such as an edit's change, are left out. A command without a control's
        // handle is marked as alone, so expected lines lacking that word also check that the
        // handle came along.
        if (message == ce::WM_COMMAND && ce::HIWORD(wParam) == 0)
            m_record.Add("command " + std::to_string(ce::LOWORD(wParam)) + (lParam ? "" : " alone"));
        if (message == ce::WM_LBUTTONDOWN)
            m_record.Add("dialog tap");
        if (m_colours == Colours::OwnBrushes && (message == ce::WM_CTLCOLORDLG || message == ce::WM_CTLCOLORSTATIC)) {
            // A colour message is answered with the handle of the brush to paint with.
            result = static_cast<ce::LRESULT>((message == ce::WM_CTLCOLORDLG ? m_red : m_blue).value);
            return true;
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }

private:
    Record& m_record;
    Colours m_colours;
    ce::HBRUSH m_red = ce::CreateSolidBrush(kRed);
    ce::HBRUSH m_blue = ce::CreateSolidBrush(kBlue);
};

// A plain window that writes down its key messages, behind the usual message loop.
int RunKeyWindow(Record& record) {
    ce::WNDCLASS wc;
    wc.lpszClassName = u"KeyProbe";
    wc.lpfnWndProc = [&record](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
        // wParam is the virtual key in the down and up messages but the character in WM_CHAR, so
        // the A key without Shift gives 65 and then 97.
        if (m == ce::WM_KEYDOWN || m == ce::WM_KEYUP || m == ce::WM_CHAR)
            record.Add((m == ce::WM_KEYDOWN ? "down " : m == ce::WM_KEYUP ? "up " : "char ") + std::to_string(w));
        if (m == ce::WM_DESTROY)
            ce::PostQuitMessage(0);
        return ce::DefWindowProc(h, m, w, l);
    };
    ce::RegisterClass(&wc);
    const ce::HWND window = ce::CreateWindowEx(0, wc.lpszClassName, u"Key probe", ce::WS_VISIBLE, 0, 26, 240, 294,
                                               ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
    ce::SetForegroundWindow(window);
    ce::SetFocus(window);
    ce::MSG msg;
    while (ce::GetMessage(&msg, ce::HWND{}, 0, 0)) {
        // Makes a WM_CHAR out of a key press and posts it, so the character arrives after its
        // press and before the release. Without this call there would be no char lines.
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
    }
    return 0;
}

class DialogManagerTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        // Makes the entry function of a program that shows the dialog. The inner lambda copies
        // `colours` because it runs after this function has ended. The dialog's result is recorded
        // and is also the exit code.
        auto runDialog = [this](Colours colours) {
            return [this, colours](ce::HINSTANCE, const std::u16string&, int) {
                ce::InitCommonControls();
                KeysDialog dialog(m_record, colours);
                const auto result = dialog.DoModal();
                m_record.Add("result " + std::to_string(result));
                return static_cast<int>(result);
            };
        };
        device.RegisterImage(u"keys", runDialog(Colours::Default));
        device.RegisterImage(u"ownbrushes", runDialog(Colours::OwnBrushes));
        device.RegisterImage(u"keywindow", [this](ce::HINSTANCE, const std::u16string&, int) { return RunKeyWindow(m_record); });
        ce::RegisterImageResources(device, u"keys", kResources);
        ce::RegisterImageResources(device, u"ownbrushes", kResources);
    }

    // Waits until the dialog stands, then finds it by its title. A dialog from an earlier Open
    // must be gone by then, or the search could find that one.
    void Open(const char* image = "keys") {
        InstallImage(u"\\Windows\\Probe.exe", image);
        m_process = Start(u"\\Windows\\Probe.exe");
        Idle();
        ce::Device::HostScope scope(device());
        m_dialog = ce::FindWindow(ce::WC_DIALOG, u"Keys");
        ASSERT_TRUE(m_dialog);
        m_record.Take();
    }
    // Waits after every line, so a key's effects, focus changes included, are complete before the
    // next is sent.
    void Keys(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            Console(line);
            Idle();
        }
    }
    ce::HWND Item(int id) {
        ce::Device::HostScope scope(device());
        return ce::GetDlgItem(m_dialog, id);
    }
    ce::HWND Focus() {
        ce::Device::HostScope scope(device());
        return ce::GetFocus();
    }
    // Id 0 means the dialog itself, as no control in the template has that number; ScreenRect
    // follows the same rule.
    ce::LRESULT Send(int id, ce::UINT message, ce::WPARAM wParam = 0, ce::LPARAM lParam = 0) {
        ce::Device::HostScope scope(device());
        return id ? ce::SendDlgItemMessage(m_dialog, id, message, wParam, lParam)
                  : ce::SendMessage(m_dialog, message, wParam, lParam);
    }
    std::u16string TextOf(int id) {
        ce::Device::HostScope scope(device());
        char16_t buffer[64] = {};
        ce::GetDlgItemText(m_dialog, id, buffer, 64);
        return buffer;
    }
    ce::RECT ScreenRect(int id) {
        ce::Device::HostScope scope(device());
        ce::RECT rect{};
        ce::GetWindowRect(id ? ce::GetDlgItem(m_dialog, id) : m_dialog, &rect);
        return rect;
    }
    void TapItem(int id) {
        const ce::RECT r = ScreenRect(id);
        Console("tap " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
        Idle();
    }
    // Needs the focus on the first edit: two Tabs pass the check box and reach the combo box. The
    // last check matters because with a closed list Enter and Escape would act on the dialog.
    void OpenCombo() {
        Keys({"key 9", "key 9"});
        ASSERT_EQ(Focus(), Item(kCombo));
        Send(kCombo, ce::CB_SHOWDROPDOWN, ce::TRUE);
        Idle();
        ASSERT_TRUE(Send(kCombo, ce::CB_GETDROPPEDSTATE));
    }
    bool DialogOpen() {
        ce::Device::HostScope scope(device());
        return ce::IsWindow(m_dialog);
    }

    Record m_record;
    std::shared_ptr<ce::Process> m_process;
    ce::HWND m_dialog;
};

// 0x10 is the Shift key. A console line ending in down or up does half a key stroke and one
// without either does both, so Shift can be held across another key.
constexpr const char* kShiftDown = "key 0x10 down";
constexpr const char* kShiftUp = "key 0x10 up";

TEST_F(DialogManagerTest, KeysThatTypeComeWithTheirCharacterBetweenPressAndRelease) {
    InstallImage(u"\\Windows\\KeyProbe.exe", "keywindow");
    Start(u"\\Windows\\KeyProbe.exe");
    Idle();
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> seen;
    };
    // Keys are sent in hex or decimal and recorded in decimal. For Ctrl+Q, Ctrl goes down as 17
    // and Q as 81; the character is 81 - 64 = 17, a control code that happens to equal Ctrl's own
    // key number.
    const Case cases[] = {
        {{"key 0x41"}, {"down 65", "char 97", "up 65"}}, // a letter without Shift is a small one
        {{"key 0x35"}, {"down 53", "char 53", "up 53"}},
        {{"key 8", "key 13", "key 27", "key 9", "key 0x20"},
         {"down 8", "char 8", "up 8", "down 13", "char 13", "up 13", "down 27", "char 27", "up 27", "down 9", "char 9",
          "up 9", "down 32", "char 32", "up 32"}},
        {{"key 0x25", "key 0x26"}, {"down 37", "up 37", "down 38", "up 38"}}, // the arrows type nothing
        {{kShiftDown, "key 0x42", kShiftUp}, {"down 16", "down 66", "char 66", "up 66", "up 16"}},
        {{"key 0x11 down", "key 0x51", "key 0x11 up"}, {"down 17", "down 81", "char 17", "up 81", "up 17"}},
        // Held down, each repeat types again.
        {{"key 0x43 down", "key 0x43 down", "key 0x43 up"}, {"down 67", "char 99", "down 67", "char 99", "up 67"}},
    };
    for (const auto& c : cases) {
        Keys(c.keys);
        EXPECT_EQ(m_record.Take(), c.seen) << c.keys.front();
    }
}

TEST_F(DialogManagerTest, TypedKeysReachAnEditInADialog) {
    Open();
    // The edit starts with "first". End goes behind it, two Backspaces leave "fir", then a,
    // Shift+B, space and 7 are typed after it.
    Keys({"key 0x23", "key 8", "key 8", "key 0x41", kShiftDown, "key 0x42", kShiftUp, "key 0x20", "key 0x37"});
    EXPECT_EQ(TextOf(kFirst), u"firaB 7");
    EXPECT_TRUE(DialogOpen()) << "Backspace and the rest are the edit's, not the dialog's";
}

TEST_F(DialogManagerTest, TabAndShiftTabMoveAroundTheTabStops) {
    Open();
    ASSERT_EQ(Focus(), Item(kFirst));
    {
        ce::Device::HostScope scope(device());
        EXPECT_FALSE(ce::IsWindowEnabled(Item(kOff))) << "made disabled by its template";
    }
    // The disabled edit, the statics and the buttons without WS_TABSTOP are passed over.
    const int forward[] = {kCheck, kCombo, kList, kApply, ce::IDOK, kFirst};
    for (int id : forward) {
        Keys({"key 9"});
        EXPECT_EQ(Focus(), Item(id)) << id;
    }
    const int back[] = {ce::IDOK, kApply, kList};
    for (int id : back) {
        Keys({kShiftDown, "key 9", kShiftUp});
        EXPECT_EQ(Focus(), Item(id)) << id;
    }
    EXPECT_TRUE(m_record.Take().empty()) << "moving the focus presses nothing";
    EXPECT_TRUE(DialogOpen());
}

// The selection is first collapsed at 2, so a full one afterwards must come from the Tab.
// Shift+Tab wraps to OK and Tab comes back; "first" has 5 letters, so 0 to 5 covers it.
TEST_F(DialogManagerTest, TabbingIntoAnEditSelectsItsText) {
    Open();
    Send(kFirst, ce::EM_SETSEL, 2, 2);
    Keys({kShiftDown, "key 9", kShiftUp, "key 9"});
    ASSERT_EQ(Focus(), Item(kFirst));
    ce::DWORD start = 9;
    ce::DWORD end = 0;
    Send(kFirst, ce::EM_GETSEL, reinterpret_cast<ce::WPARAM>(&start), reinterpret_cast<ce::LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
}

// Starts a new process per case, because several cases end the dialog. `before` sets the scene,
// its records are dropped, and a single key is judged.
TEST_F(DialogManagerTest, EnterPressesTheRightButtonAndEscapeCancels) {
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* key;
        std::vector<std::string> seen;
    };
    // 1 is IDOK and 2 is IDCANCEL, which close the dialog and add a result line; Apply records its
    // command and leaves the dialog open. Focus is moved by counting Tabs from the first edit:
    // three reach the list, five reach OK, whose press wins over the default Apply. Giving Apply
    // the style BS_PUSHBUTTON takes the default away, and Enter falls back to IDOK.
    const Case cases[] = {
        {"the template's default button", [] {}, "key 13",
         {"command " + std::to_string(kApply)}},
        {"DM_SETDEFID's button", [this] { Send(0, ce::DM_SETDEFID, ce::IDOK); }, "key 13",
         {"command 1", "result 1"}},
        {"no default: IDOK", [this] { Send(kApply, ce::BM_SETSTYLE, ce::BS_PUSHBUTTON, 0); },
         "key 13", {"command 1", "result 1"}},
        {"the focused push button", [this] { Keys({"key 9", "key 9", "key 9", "key 9", "key 9"}); },
         "key 13", {"command 1", "result 1"}},
        {"a disabled default does nothing",
         [this] {
             ce::Device::HostScope scope(device());
             ce::EnableWindow(ce::GetDlgItem(m_dialog, kApply), ce::FALSE);
         },
         "key 13", {}},
        {"the list takes Enter itself", [this] { Keys({"key 9", "key 9", "key 9"}); }, "key 13",
         {}},
        {"an open combo box takes Enter", [this] { OpenCombo(); },
         "key 13", {}},
        {"an open combo box takes Escape", [this] { OpenCombo(); },
         "key 27", {}},
        {"Escape", [] {}, "key 27", {"command 2", "result 2"}},
        {"Escape on a button", [this] { Keys({kShiftDown, "key 9", kShiftUp}); }, "key 27", {"command 2", "result 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        c.before();
        m_record.Take();
        Keys({c.key});
        const auto seen = m_record.Take();
        EXPECT_EQ(seen, c.seen);
        // Cases that leave the dialog open are closed here, and the process must end before the
        // next Open looks for the same title. The final Take drops the lines this closing records.
        if (DialogOpen()) {
            Send(0, ce::WM_COMMAND, ce::IDCANCEL, 0);
            Idle();
        }
        ASSERT_TRUE(WaitExit(*m_process));
        m_record.Take();
    }
}

// End puts the caret after the 5 letters of "first" and two presses of Left bring it to 3. Had the
// dialog taken the arrows, the focus would have moved instead.
TEST_F(DialogManagerTest, TheArrowsAreTheFocusedControls) {
    Open();
    Keys({"key 0x23", "key 0x25", "key 0x25"});
    ce::DWORD start = 0;
    Send(kFirst, ce::EM_GETSEL, reinterpret_cast<ce::WPARAM>(&start), 0);
    EXPECT_EQ(start, 3u) << "the caret went to the end and left twice";
    EXPECT_EQ(Focus(), Item(kFirst));
}

// Reads three pixels from one screenshot per program: the dialog's ground, the label past its
// text, and the inside of the disabled edit. With the default colours the three are alike; with
// the program's own brushes the ground is red and the other two blue.
TEST_F(DialogManagerTest, TheDialogAndItsStaticsHaveTheDialogColourUnlessTheProgramSaysOtherwise) {
    struct Case {
        const char* image;
        ce::COLORREF dialog;
        ce::COLORREF label;
    };
    const Case cases[] = {
        {"keys", ce::kDialogColour, ce::kDialogColour},
        {"ownbrushes", kRed, kBlue},
    };
    for (const auto& c : cases) {
        Open(c.image);
        const ce::RECT label = ScreenRect(kLabel);
        const ce::RECT dialog = ScreenRect(0);
        const ce::Surface shot = Shot();
        // Right of the label and left of every control: nothing but the dialog's background.
        EXPECT_EQ(shot.pixel(dialog.right - 2, label.top + 1), c.dialog) << c.image;
        EXPECT_EQ(shot.pixel(label.right - 2, label.top + 1), c.label) << c.image;
        // A disabled edit asks with WM_CTLCOLORSTATIC too: it sits on the dialog's colour, not its own grey.
        const ce::RECT off = ScreenRect(kOff);
        EXPECT_EQ(shot.pixel(off.right - 4, (off.top + off.bottom) / 2), c.label) << c.image;
        Send(0, ce::WM_COMMAND, ce::IDCANCEL, 0);
        Idle();
        ASSERT_TRUE(WaitExit(*m_process));
    }
}

// One dialog serves both cases, since neither Cover nor Under closes it. The tapped point is the
// middle of both, and Cover's style is what changes.
TEST_F(DialogManagerTest, AStaticTakesTapsOnlyWithSsNotify) {
    struct Case {
        ce::DWORD style;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {0, {"command " + std::to_string(kUnder)}}, // the button beneath it is pressed
        {ce::SS_NOTIFY, {"command " + std::to_string(kCover)}}, // STN_CLICKED, and nothing beneath
    };
    Open();
    for (const auto& c : cases) {
        {
            ce::Device::HostScope scope(device());
            const ce::HWND cover = ce::GetDlgItem(m_dialog, kCover);
            // Clears SS_NOTIFY and then sets what the case asks for, keeping the other style bits.
            // Without it a static answers the hit test as transparent, so the tap goes on to what
            // lies beneath.
            ce::SetWindowLong(cover, ce::GWL_STYLE,
                              static_cast<ce::LONG>((static_cast<ce::DWORD>(ce::GetWindowLong(cover, ce::GWL_STYLE)) &
                                                     ~ce::SS_NOTIFY) |
                                                    c.style));
        }
        TapItem(kCover);
        EXPECT_EQ(m_record.Take(), c.seen) << c.style;
    }
    // A static on the dialog alone lets the tap reach the dialog itself.
    TapItem(kLabel);
    EXPECT_EQ(m_record.Take(), std::vector<std::string>{"dialog tap"});
}

} // namespace
} // namespace travona::testing
