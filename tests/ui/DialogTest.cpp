// The class library's modal dialogs from program resources, and the soft-key menu bar they carry:
// the framework's initialisation, command routing, EndDialog, the two soft keys and taps on the bar,
// and relabelling a button.

#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellApi.h"
#include "platform/ui/CommandMap.h"
#include "platform/ui/Dialog.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"
#include "tests/common/ProbeRecord.h"

#include <array>
#include <mutex>

namespace travona::testing {
namespace {

// Runs small programs on a simulated device whose modal dialogs write each step to a shared
// record, then compares that record with the expected order. StartProbe installs an image and
// starts it; ProbeMain runs ProbeDialog's modal loop and passes its result on as the process exit
// code. The tests act from outside, through console keys, taps and posted messages, and let the
// device go idle or the process exit before they read the record. Handlers, templates and tests
// share the command and template numbers, some of them written out as plain text in console lines.
constexpr ce::WORD kProbeDialog = 200;
constexpr ce::WORD kNestedDialog = 201;
// Has no entry in kDialogs, which is what makes DoModal fail for the second image.
constexpr ce::WORD kMissingDialog = 299;
constexpr ce::WORD kSoftKeyMenu = 130;
constexpr ce::UINT kLeftCommand = 32771;
constexpr ce::UINT kRightCommand = 32774;
// No button in kMenuItems carries this command; it arrives only as a posted WM_COMMAND, where the
// test spells the number out as 32780.
constexpr ce::UINT kNestCommand = 32780;
constexpr const char16_t* kProbeControlClass = u"ProbeControl";

// The control uses a class that ProbeMain registers itself, so its window procedure can record the
// font message. Position and size are in dialog units, and the template test repeats them.
constexpr std::array kProbeItems = {
    ce::DialogItemTemplate{kProbeControlClass, u"", 1001, ce::WS_VISIBLE, 0, 4, 4, 40, 12},
};
constexpr std::array kDialogs = {
    ce::DialogTemplate{kProbeDialog, u"Probe", ce::WS_POPUP | ce::WS_VISIBLE | ce::WS_CAPTION, ce::WS_EX_CAPTIONOKBTN, 0,
                       0, 139, 154, u"Tahoma", 8, kProbeItems},
    ce::DialogTemplate{kNestedDialog, u"Nested", ce::WS_POPUP | ce::WS_CAPTION, 0, 0, 0, 100, 60},
};
constexpr std::array kMenuItems = {
    ce::MenuItemTemplate{kLeftCommand, u"Settings"},
    ce::MenuItemTemplate{kRightCommand, u"Close"},
};
constexpr std::array kMenus = {ce::MenuTemplate{kSoftKeyMenu, kMenuItems}};
constexpr ce::ResourceTable kProbeResources{kDialogs, kMenus, {}};

using Record = travona::testing::ProbeRecord;

class NestedDialog final : public ce::ui::CDialog {
public:
    NestedDialog(Record& record, CWnd* parent) : CDialog(kNestedDialog, parent), m_record(record) {}

protected:
    ce::BOOL OnInitDialog() override {
        // Recorded from inside the nested DoModal, so the value shows the owner's state while the
        // nested dialog is up; 0 is expected.
        m_record.Add("nested init, owner enabled " + std::to_string(ce::IsWindowEnabled(ce::GetWindow(m_hWnd, ce::GW_OWNER))));
        return ce::TRUE;
    }

private:
    Record& m_record;
};

class ProbeDialog final : public ce::ui::CDialog {
public:
    ProbeDialog(Record& record, ce::WORD templateId) : CDialog(templateId), m_record(record) {}

protected:
    ce::BOOL OnInitDialog() override {
        m_record.Add("init");
        // The bar needs the dialog's window as its parent, so it can't be made before
        // OnInitDialog. Its buttons come from the menu resource with this id.
        ce::SHMENUBARINFO bar;
        bar.hwndParent = m_hWnd;
        bar.nToolBarId = kSoftKeyMenu;
        m_record.Add(ce::SHCreateMenuBar(&bar) ? "menu bar" : "no menu bar");
        return ce::TRUE;
    }
    void OnCancel() override {
        m_record.Add("cancel");
        // The base class ends the dialog with IDCANCEL, so without this call the probe would stay
        // open after recording the line.
        CDialog::OnCancel();
    }
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        if (message == ce::WM_SETFONT)
            m_record.Add("setfont");
        if (message == ce::WM_DESTROY)
            m_record.Add("destroy");
        // Only commands listed in kCommands stop here. Others, such as IDOK and IDCANCEL, must go
        // on to the base class, as must the font and destroy messages noted above.
        if (message == ce::WM_COMMAND && ce::ui::DispatchCommandMap<ProbeDialog>(kCommands, *this, wParam)) {
            result = 0;
            return true;
        }
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }

private:
    void OnLeft() { m_record.Add("left"); }
    void OnRight() {
        m_record.Add("right");
        // The 7 travels from DoModal through ProbeMain to the process exit code. "right" is
        // already recorded by then, so it comes before "destroy" and "result 7".
        EndDialog(7);
    }
    void OnNest() {
        NestedDialog nested(m_record, this);
        // DoModal runs a second message loop inside this handler and returns when the nested
        // dialog has ended. The line after it therefore reads the owner's state once it should be
        // enabled again.
        m_record.Add("nested result " + std::to_string(nested.DoModal()));
        m_record.Add("owner enabled " + std::to_string(ce::IsWindowEnabled(m_hWnd)));
    }

    static constexpr std::array<ce::ui::CommandEntry<ProbeDialog>, 3> kCommands{{
        {kLeftCommand, &ProbeDialog::OnLeft},
        {kRightCommand, &ProbeDialog::OnRight},
        {kNestCommand, &ProbeDialog::OnNest},
    }};

    Record& m_record;
};

int ProbeMain(Record& record, ce::WORD templateId) {
    ce::WNDCLASS wc;
    wc.lpszClassName = kProbeControlClass;
    wc.lpfnWndProc = [&record](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
        if (m == ce::WM_SETFONT)
            record.Add("control setfont");
        return ce::DefWindowProc(h, m, w, l);
    };
    // Must come before DoModal, because the dialog template creates a control of this class.
    ce::RegisterClass(&wc);
    ProbeDialog dialog(record, templateId);
    const auto result = dialog.DoModal();
    record.Add("result " + std::to_string(result));
    return static_cast<int>(result);
}

class DialogTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"probe", [this](ce::HINSTANCE, const std::u16string&, int) {
            return ProbeMain(m_record, kProbeDialog);
        });
        device.RegisterImage(u"probemissing", [this](ce::HINSTANCE, const std::u16string&, int) {
            return ProbeMain(m_record, kMissingDialog);
        });
        // Resources are tied to an image name, so each image needs its own registration even
        // though both share one table.
        ce::RegisterImageResources(device, u"probe", kProbeResources);
        ce::RegisterImageResources(device, u"probemissing", kProbeResources);
    }

    std::shared_ptr<ce::Process> StartProbe(const char* image = "probe") {
        InstallImage(u"\\Windows\\Probe.exe", image);
        auto process = Start(u"\\Windows\\Probe.exe");
        // Lets the program run until its dialog waits for input, so that callers find the
        // initialisation lines already recorded.
        Idle();
        return process;
    }

    ce::HWND ProbeWindow() {
        ce::Device::HostScope scope(device());
        return ce::FindWindow(ce::ui::kDialogClass, u"Probe");
    }

    Record m_record;
};

TEST_F(DialogTest, InitialisationCommandsAndEndDialogComeInOrder) {
    auto process = StartProbe();
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"control setfont", "setfont", "init", "menu bar"}));
    Console("key 0x70");
    Idle();
    Console("key 0x71");
    ASSERT_EQ(WaitExit(*process), 7u);
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"control setfont", "setfont", "init", "menu bar", "left", "right",
                                                          "destroy", "result 7"}));
    ce::Device::HostScope scope(device());
    EXPECT_FALSE(ce::FindWindow(ce::kMenuBarClass, nullptr)) << "the menu bar ends with its dialog";
}

TEST_F(DialogTest, TheDialogIsMadeFromItsTemplate) {
    StartProbe();
    ce::Device::HostScope scope(device());
    const ce::HWND dialog = ce::FindWindow(ce::ui::kDialogClass, u"Probe");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ce::GetForegroundWindow(), dialog);
    EXPECT_TRUE(ce::IsWindowVisible(dialog));
    EXPECT_EQ(static_cast<ce::DWORD>(ce::GetWindowLong(dialog, ce::GWL_EXSTYLE)) & ce::WS_EX_CAPTIONOKBTN,
              ce::WS_EX_CAPTIONOKBTN);
    // The template's size of 139 by 154 units is converted with the dialog's own font and compared
    // with the whole window rectangle, not the client area.
    ce::RECT units{0, 0, 139, 154};
    ASSERT_TRUE(ce::MapDialogRect(dialog, &units));
    ce::RECT window;
    ce::GetWindowRect(dialog, &window);
    EXPECT_EQ(window.right - window.left, units.right);
    EXPECT_EQ(window.bottom - window.top, units.bottom);
    const ce::HWND control = ce::GetDlgItem(dialog, 1001);
    ASSERT_TRUE(control);
    ce::RECT placed;
    ce::GetWindowRect(control, &placed);
    // The template gives left, top, width and height, but a rectangle needs edges: 4 + 40 = 44 and
    // 4 + 12 = 16.
    ce::RECT expected{4, 4, 44, 16};
    ce::MapDialogRect(dialog, &expected);
    EXPECT_EQ(placed.left - window.left, expected.left);
    EXPECT_EQ(placed.right - placed.left, expected.right - expected.left);
}

struct SoftKeyCase {
    const char* action;
    const char* command;
};

TEST_F(DialogTest, SoftKeysPressTheBarsButtonsAsTapsDo) {
    // The bar lies along the bottom 26 rows of the 240x320 screen, its two buttons side by side.
    const std::array cases = {
        SoftKeyCase{"key 0x70", "left"},
        SoftKeyCase{"key 0x71", "right"},
        SoftKeyCase{"tap 60 310", "left"},
        SoftKeyCase{"tap 180 310", "right"},
        SoftKeyCase{"tap 1 295", "left"},
        SoftKeyCase{"tap 239 319", "right"},
    };
    auto process = StartProbe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // A case that presses the right button closes the dialog, so the next one needs a new
        // process. Waiting for the old one first keeps its closing lines out of the next case's
        // count.
        if (!ProbeWindow()) {
            WaitExit(*process);
            process = StartProbe();
        }
        // The record keeps growing across restarts, so the index of the first new line is taken
        // just before the action. A right press adds "destroy" and "result 7" after it, which is
        // why the last line isn't compared.
        const std::size_t before = m_record.Lines().size();
        Console(c.action);
        Idle();
        const auto lines = m_record.Lines();
        ASSERT_GT(lines.size(), before);
        EXPECT_EQ(lines[before], c.command);
    }
}

TEST_F(DialogTest, ARelabelledButtonKeepsItsCommand) {
    StartProbe();
    {
        // The scope is confined to this block, so it has ended before the console sends the key
        // below.
        ce::Device::HostScope scope(device());
        const ce::HWND bar = ce::SHFindMenuBar(ce::FindWindow(ce::ui::kDialogClass, u"Probe"));
        ASSERT_TRUE(bar);
        EXPECT_EQ(ce::SendMessage(bar, ce::TB_BUTTONCOUNT, 0, 0), 2);
        char16_t home[] = u"Home";
        ce::TBBUTTONINFO set;
        set.dwMask = ce::TBIF_TEXT;
        set.pszText = home;
        // Buttons are addressed by command, not by position. The expected answer is 0 for this
        // button and -1 for 4242, which no button has, so zero doesn't mean failure here.
        EXPECT_EQ(ce::SendMessage(bar, ce::TB_SETBUTTONINFO, kLeftCommand, reinterpret_cast<ce::LPARAM>(&set)), 0);
        EXPECT_EQ(ce::SendMessage(bar, ce::TB_SETBUTTONINFO, 4242, reinterpret_cast<ce::LPARAM>(&set)), -1);
        char16_t text[16] = {};
        ce::TBBUTTONINFO get;
        get.dwMask = ce::TBIF_TEXT | ce::TBIF_COMMAND;
        get.pszText = text;
        get.cchText = 16;
        EXPECT_EQ(ce::SendMessage(bar, ce::TB_GETBUTTONINFO, kLeftCommand, reinterpret_cast<ce::LPARAM>(&get)), 0);
        EXPECT_EQ(std::u16string(text), u"Home");
        EXPECT_EQ(get.idCommand, static_cast<int>(kLeftCommand));
        // The answer is the button's zero-based position, hence 1 for the second button. The same
        // buffer is used again, so "Close" overwrites "Home".
        EXPECT_EQ(ce::SendMessage(bar, ce::TB_GETBUTTONINFO, kRightCommand, reinterpret_cast<ce::LPARAM>(&get)), 1);
        EXPECT_EQ(std::u16string(text), u"Close");
    }
    Console("key 0x70");
    Idle();
    EXPECT_EQ(m_record.Lines().back(), "left");
}

TEST_F(DialogTest, CloseCountsAsCancel) {
    auto process = StartProbe();
    // 0x10 is WM_CLOSE, which the base class turns into OnCancel; IDCANCEL is 2, hence "result 2".
    Console("post title:Probe 0x10 0 0");
    ASSERT_EQ(WaitExit(*process), static_cast<ce::DWORD>(ce::IDCANCEL));
    EXPECT_EQ(m_record.Lines().back(), "result 2");
    EXPECT_NE(std::find(m_record.Lines().begin(), m_record.Lines().end(), "cancel"), m_record.Lines().end());
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerWhileItRuns) {
    auto process = StartProbe();
    Console("post title:Probe 0x111 32780 0");
    Idle();
    EXPECT_EQ(m_record.Lines().back(), "nested init, owner enabled 0");
    // Command 1 is IDOK. NestedDialog doesn't handle it, so the base class ends the dialog with 1.
    Console("post title:Nested 0x111 1 0");
    Idle();
    const auto lines = m_record.Lines();
    EXPECT_EQ(lines[lines.size() - 2], "nested result 1");
    EXPECT_EQ(lines.back(), "owner enabled 1");
    ce::Device::HostScope scope(device());
    EXPECT_EQ(ce::GetForegroundWindow(), ce::FindWindow(ce::ui::kDialogClass, u"Probe"));
}

TEST_F(DialogTest, AMissingTemplateEndsDoModalWithMinusOne) {
    auto process = StartProbe("probemissing");
    // The exit code is unsigned, so -1 is compared as 4294967295. No window was made, so the
    // record holds the result alone.
    ASSERT_EQ(WaitExit(*process), static_cast<ce::DWORD>(-1));
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"result -1"}));
}

} // namespace
} // namespace travona::testing
