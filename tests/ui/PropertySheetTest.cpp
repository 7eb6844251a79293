// The class library's property sheet and pages in a program on the phone: pages made when first
// shown, tab taps and a page that refuses to go, OK and Cancel reaching the pages that exist, and a
// derived sheet's own soft-key bar with a "Tools" pop-up menu, driven by taps and by console `menu`.

#include "device/console/MenuCommands.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/MenuPopup.h"
#include "platform/shell/ShellApi.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/user/CommonControls.h"
#include "platform/user/Resources.h"
#include "platform/user/Screen.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"
#include "tests/common/ProbeRecord.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <sstream>

namespace travona::testing {
namespace {

// Runs a property sheet as a program on the phone and checks its page callbacks, tabs, soft-key
// bar, pop-up menu and layout. Two registered images, one with a plain sheet and one with a
// derived sheet, share SheetMain, which adds the same two pages and stays in DoModal until the
// sheet ends. Pages and the derived sheet write lines into a record owned by the fixture, while
// the tests act from outside through console lines. The usual course is to start an image, clear
// the record, send input, wait, and then compare the record or the windows.
constexpr ce::WORD kFirstPage = 300;
constexpr ce::WORD kSecondPage = 301;
constexpr ce::WORD kToolsMenu = 133;
constexpr ce::UINT kSaveAndExit = 32780;
constexpr ce::UINT kAbout = 32782;
constexpr ce::UINT kCancelCommand = 32783;
constexpr ce::UINT kGrayedCommand = 32790;
constexpr const char16_t* kSheetCaption = u"Probe Sheet";

// The captions become the tab texts that the tests compare, and the ids are those SheetMain hands
// to its pages.
constexpr std::array kDialogs = {
    ce::DialogTemplate{kFirstPage, u"General", ce::WS_CHILD, 0, 0, 0, 120, 100},
    ce::DialogTemplate{kSecondPage, u"Screen Capture", ce::WS_CHILD, 0, 0, 0, 120, 100},
};
// Tests address these items by position: 1 is the separator and 3 the grayed item. The console's
// `items` listing numbers them without the separator, so "About" is 2 here and 1 there.
constexpr std::array kToolsItems = {
    ce::PopupItemTemplate{kSaveAndExit, u"Save And Exit"},
    ce::PopupItemTemplate{0, u"", ce::MF_SEPARATOR},
    ce::PopupItemTemplate{kAbout, u"About"},
    ce::PopupItemTemplate{kGrayedCommand, u"Later", ce::MF_GRAYED},
};
// The first button carries a pop-up and no command of its own, and the second sends its command
// directly. Two buttons also tell this bar from the plain sheet's bar, which has one.
constexpr std::array kToolsBar = {
    ce::MenuItemTemplate{0, u"Tools", kToolsItems},
    ce::MenuItemTemplate{kCancelCommand, u"Cancel"},
};
constexpr std::array kMenus = {ce::MenuTemplate{kToolsMenu, kToolsBar}};
constexpr ce::ResourceTable kResources{kDialogs, kMenus, {}};

using Record = travona::testing::ProbeRecord;

// What the test tells the probe program before starting it.
struct ProbeSettings {
    // Atomic because the test sets it and the running program reads it whenever the first page is
    // asked to go.
    std::atomic<bool> firstRefusesToGo = false;
};

// Logs each callback under the page's name, so the record shows which page was called and in what
// order. The name comes first, as in "first kill".
class ProbePage final : public ce::ui::CPropertyPage {
public:
    // A null refuse pointer means that the page always agrees to go. The record and the flag are
    // only referred to, so they must outlive the page.
    ProbePage(ce::WORD templateId, std::string name, Record& record, const std::atomic<bool>* refuse = nullptr)
        : CPropertyPage(templateId), m_name(std::move(name)), m_record(record), m_refuse(refuse) {}

    // Runs each time the page is shown, unlike OnInitDialog, which runs once when its window is
    // made.
    ce::BOOL OnSetActive() override {
        m_record.Add(m_name + " active");
        return CPropertyPage::OnSetActive();
    }
    // FALSE keeps the page and its tab in place, and it stops OK as well, since OK asks the shown
    // page first. The flag is read on each call, so a change takes effect at the next attempt.
    ce::BOOL OnKillActive() override {
        m_record.Add(m_name + " kill");
        return m_refuse && *m_refuse ? ce::FALSE : ce::TRUE;
    }
    // Reaches every page whose window has been made, not only the one showing.
    void OnOK() override {
        m_record.Add(m_name + " ok");
        CPropertyPage::OnOK();
    }
    void OnCancel() override {
        m_record.Add(m_name + " cancel");
        CPropertyPage::OnCancel();
    }

protected:
    ce::BOOL OnInitDialog() override {
        m_record.Add(m_name + " init");
        return ce::TRUE;
    }

private:
    std::string m_name;
    Record& m_record;
    const std::atomic<bool>* m_refuse;
};

// A sheet with a bar of its own, as a program's settings sheet has.
class ToolsSheet final : public ce::ui::CPropertySheet {
public:
    explicit ToolsSheet(Record& record) : CPropertySheet(kSheetCaption), m_record(record) {}

protected:
    // The base class sets up the dialog first, and the bar is then attached to its window. The
    // result is recorded so that a test can tell that the bar was really made.
    ce::BOOL OnInitDialog() override {
        const ce::BOOL result = CPropertySheet::OnInitDialog();
        ce::SHMENUBARINFO bar;
        bar.hwndParent = m_hWnd;
        bar.nToolBarId = kToolsMenu;
        m_record.Add(ce::SHCreateMenuBar(&bar) ? "tools bar" : "no bar");
        return result;
    }
    // Commands handled here return true and never reach the base class, so its own OK and Cancel
    // handling doesn't run for them.
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override {
        if (message == ce::WM_COMMAND) {
            // The low word of wParam holds the command id.
            switch (wParam & 0xFFFF) {
            case kSaveAndExit:
                m_record.Add("save");
                // Ends the sheet with 1, the same value as IDOK, but without calling OnOK on the
                // pages.
                EndDialog(1);
                return true;
            case kAbout:
                m_record.Add("about");
                return true;
            case kCancelCommand:
                m_record.Add("cancel command");
                EndDialog(2);
                return true;
            default:
                break;
            }
        }
        // The message is not consumed: after the tabs are moved it still goes on to the base
        // class. The position is relative to the sheet, so with the sheet at 0,26 the tabs land at
        // -3,24 and reach 323,215.
        if (message == ce::WM_SETTINGCHANGE) {
            m_record.Add("setting change " + std::to_string(wParam));
            // Its own place for the tabs, over the sheet's edges as a settings sheet puts them.
            if (ce::ui::CTabCtrl* tabs = GetTabControl())
                tabs->MoveWindow(-3, -2, 326, 191);
        }
        return CPropertySheet::OnWndMsg(message, wParam, lParam, result);
    }

private:
    Record& m_record;
};

// The pages live on this stack frame, which lasts as long as DoModal does. The order of the
// AddPage calls is the order of the tabs. The result is recorded after the sheet has closed, so it
// is the last line of a run, and it is also the program's exit code.
template <class Sheet> int SheetMain(Record& record, ProbeSettings& settings, Sheet& sheet) {
    ProbePage first(kFirstPage, "first", record, &settings.firstRefusesToGo);
    ProbePage second(kSecondPage, "second", record);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    const auto result = sheet.DoModal();
    record.Add("result " + std::to_string(result));
    return static_cast<int>(result);
}

class PropertySheetTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        // Each start builds a new sheet, but every run writes to the same fixture record, which is
        // why tests clear it between steps.
        device.RegisterImage(u"plainsheet", [this](ce::HINSTANCE, const std::u16string&, int) {
            ce::ui::CPropertySheet sheet(kSheetCaption);
            return SheetMain(m_record, m_settings, sheet);
        });
        device.RegisterImage(u"toolsheet", [this](ce::HINSTANCE, const std::u16string&, int) {
            ToolsSheet sheet(m_record);
            return SheetMain(m_record, m_settings, sheet);
        });
        ce::RegisterImageResources(device, u"plainsheet", kResources);
        ce::RegisterImageResources(device, u"toolsheet", kResources);
    }

    // Puts the chosen image at one fixed path and starts it. Idle lets the sheet open and show its
    // first page before this returns. The process is handed back for tests that wait for its exit
    // code.
    std::shared_ptr<ce::Process> StartSheet(const char* image) {
        InstallImage(u"\\Windows\\Sheet.exe", image);
        auto process = Start(u"\\Windows\\Sheet.exe");
        Idle();
        return process;
    }

    // Null when no sheet is open, which tests use to see whether it has closed.
    ce::HWND Sheet() {
        ce::Device::HostScope scope(device());
        return ce::FindWindow(u"Dialog", kSheetCaption);
    }
    // Looked up anew on each call, because a test may open several sheets one after another and an
    // old handle would be stale.
    ce::HWND Tabs() {
        ce::Device::HostScope scope(device());
        return ce::GetDlgItem(ce::FindWindow(u"Dialog", kSheetCaption), ce::ui::kSheetTabControlId);
    }
    // The tab control answers in its own client coordinates. Both corners are converted because
    // taps and screen shots work in screen coordinates.
    ce::RECT TabOnScreen(int index) {
        const ce::HWND tabs = Tabs();
        ce::Device::HostScope scope(device());
        ce::RECT rect{};
        EXPECT_TRUE(ce::SendMessage(tabs, ce::TCM_GETITEMRECT, static_cast<ce::WPARAM>(index),
                                    reinterpret_cast<ce::LPARAM>(&rect)));
        ce::POINT a{rect.left, rect.top};
        ce::POINT b{rect.right, rect.bottom};
        ce::ClientToScreen(tabs, &a);
        ce::ClientToScreen(tabs, &b);
        return ce::RECT{a.x, a.y, b.x, b.y};
    }
    // Taps the middle: a button at 0,294,120,320 is tapped at 60,307. It waits afterwards, so the
    // result can be read at once.
    void TapAt(ce::RECT rect) {
        Console("tap " + std::to_string((rect.left + rect.right) / 2) + " " + std::to_string((rect.top + rect.bottom) / 2));
        Idle();
    }
    void TapTab(int index) { TapAt(TabOnScreen(index)); }
    // The sheet's visible pages: its children but the tab control.
    std::vector<ce::HWND> ShownPages() {
        const ce::HWND tabs = Tabs();
        ce::Device::HostScope scope(device());
        std::vector<ce::HWND> pages;
        // A page that has been left stays a child of the sheet but hidden, so visibility decides
        // which ones count.
        for (ce::HWND child = ce::GetWindow(Sheet(), ce::GW_CHILD); child; child = ce::GetWindow(child, ce::GW_HWNDNEXT))
            if (child != tabs && ce::IsWindowVisible(child))
                pages.push_back(child);
        return pages;
    }
    int Selected() {
        const ce::HWND tabs = Tabs();
        ce::Device::HostScope scope(device());
        return static_cast<int>(ce::SendMessage(tabs, ce::TCM_GETCURSEL, 0, 0));
    }
    // Empty when no pop-up menu is open, so the same call also tests whether one is.
    std::optional<std::vector<OpenMenuItem>> MenuItems() {
        ce::Device::HostScope scope(device());
        return OpenMenuItems();
    }
    // A missing item or a closed menu marks the test as failed and gives an empty rectangle, since
    // a fatal ASSERT can't be used in a function that returns a value.
    ce::RECT MenuItem(const std::string& text) {
        const auto items = MenuItems();
        EXPECT_TRUE(items);
        if (items)
            for (const auto& item : *items)
                if (item.text == text)
                    return item.rect;
        ADD_FAILURE() << "no menu item " << text;
        return {};
    }
    // Runs a console line that is expected to fail and returns its message for the test to search.
    // The line must be one that SplitLine accepts, because its result is dereferenced at once.
    std::string Fails(const std::string& line) {
        travona::Console console(phone());
        const ConsoleResult result = console.Execute(*travona::Console::SplitLine(line));
        EXPECT_FALSE(result.ok) << line;
        return result.text;
    }

    Record m_record;
    ProbeSettings m_settings;
};

TEST_F(PropertySheetTest, OnlyTheFirstPageIsMadeUntilItsTabIsTapped) {
    StartSheet("plainsheet");
    ASSERT_TRUE(Sheet());
    // The second page has a tab by now but no "init" line, so its window has not been made.
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"first init", "first active"}));
    {
        // This scope ends before the tap below, as console input and Idle are run outside a
        // HostScope.
        ce::Device::HostScope scope(device());
        const ce::HWND tabs = ce::GetDlgItem(Sheet(), ce::ui::kSheetTabControlId);
        ASSERT_EQ(ce::SendMessage(tabs, ce::TCM_GETITEMCOUNT, 0, 0), 2);
        // One tab per page, its page's caption as its text.
        const std::array<std::u16string, 2> texts = {u"General", u"Screen Capture"};
        for (int i = 0; i < 2; ++i) {
            char16_t text[32] = {};
            ce::TCITEM item;
            item.mask = ce::TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 32;
            ASSERT_TRUE(ce::SendMessage(tabs, ce::TCM_GETITEM, static_cast<ce::WPARAM>(i), reinterpret_cast<ce::LPARAM>(&item)));
            EXPECT_EQ(std::u16string(text), texts[static_cast<std::size_t>(i)]);
        }
        // The sheet's own bar has one button, OK.
        EXPECT_EQ(ce::SendMessage(ce::SHFindMenuBar(Sheet()), ce::TB_BUTTONCOUNT, 0, 0), 1);
    }
    m_record.Clear();
    TapTab(1);
    // The old page is asked to go before the new one is made, so a refusal costs no new window.
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"first kill", "second init", "second active"}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(ShownPages().size(), 1u) << "the old page is hidden";
    // Back to the first page: made already, it is only shown again.
    m_record.Clear();
    TapTab(0);
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"second kill", "first active"}));
}

TEST_F(PropertySheetTest, APageThatRefusesToGoKeepsItsTab) {
    // Set before the start, so the very first tab change meets the refusal.
    m_settings.firstRefusesToGo = true;
    StartSheet("plainsheet");
    m_record.Clear();
    TapTab(1);
    // No "second init": the refusal stops the change before the second page is made, and the
    // selection stays at 0.
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"first kill"}));
    EXPECT_EQ(Selected(), 0);
    // OK asks the shown page first, and the sheet stays open.
    m_record.Clear();
    Console("key 0x70");
    Idle();
    // No "first ok" either, so a refusal ends the OK request before any page is told to save.
    EXPECT_EQ(m_record.Lines(), (std::vector<std::string>{"first kill"}));
    EXPECT_TRUE(Sheet());
}

// One way to end the sheet: whether the second page is made first, the console line that ends it,
// the exit code, and the exact lines recorded from then on.
struct EndCase {
    const char* name;
    bool showSecond;
    const char* action;
    ce::DWORD result;
    std::vector<std::string> lines;
};

TEST_F(PropertySheetTest, OkAndCancelReachOnlyThePagesThatExist) {
    // OK asks only the shown page to go and then reaches the existing pages in tab order, so with
    // both made the lines run "second kill", "first ok", "second ok". Cancel asks no page to go. A
    // page that was never shown gets neither call.
    const std::array cases = {
        EndCase{"OK, first page only", false, "key 0x70", ce::IDOK, {"first kill", "first ok", "result 1"}},
        EndCase{"OK, both pages", true, "key 0x70", ce::IDOK, {"second kill", "first ok", "second ok", "result 1"}},
        EndCase{"close, first page only", false, "post \"title:Probe Sheet\" 0x10 0 0", ce::IDCANCEL,
                {"first cancel", "result 2"}},
        EndCase{"cancel, both pages", true, "post \"title:Probe Sheet\" 0x111 2 0", ce::IDCANCEL,
                {"first cancel", "second cancel", "result 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto process = StartSheet("plainsheet");
        if (c.showSecond)
            TapTab(1);
        m_record.Clear();
        Console(c.action);
        // Waits for the exit rather than for Idle, because the "result" line is written only after
        // DoModal has returned.
        ASSERT_EQ(WaitExit(*process), c.result);
        EXPECT_EQ(m_record.Lines(), c.lines);
        ce::Device::HostScope scope(device());
        EXPECT_FALSE(ce::FindWindow(ce::kMenuBarClass, nullptr)) << "the bar goes with the sheet";
    }
}

TEST_F(PropertySheetTest, APopUpItemSendsItsCommandOnceByTapOrByMenu) {
    struct PickCase {
        const char* how;
        const char* command;
        const char* line;
    };
    // "About" leaves the sheet open, so the first two cases share one program. "Save And Exit"
    // must come last because it closes the sheet.
    const std::array cases = {
        PickCase{"menu", "About", "about"},
        PickCase{"tap", "About", "about"},
        PickCase{"menu", "Save And Exit", "save"},
    };
    std::shared_ptr<ce::Process> process;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.command);
        // Only true for the first case. The bar checks sit here because the record still holds the
        // lines from the start, before it is cleared.
        if (!Sheet()) {
            process = StartSheet("toolsheet");
            ASSERT_EQ(m_record.Count("tools bar"), 1);
            ce::Device::HostScope scope(device());
            EXPECT_EQ(ce::SendMessage(ce::SHFindMenuBar(Sheet()), ce::TB_BUTTONCOUNT, 0, 0), 2)
                << "the derived sheet's bar, and no default one";
        }
        m_record.Clear();
        Console("key 0x70"); // the left soft key opens "Tools"
        Idle();
        ASSERT_TRUE(MenuItems());
        if (std::string(c.how) == "menu")
            Console(std::string("menu ") + c.command);
        else
            TapAt(MenuItem(c.command));
        Idle();
        // An exact count also catches a command that is delivered twice, once by the menu and once
        // by the bar.
        EXPECT_EQ(m_record.Count(c.line), 1);
        EXPECT_FALSE(MenuItems()) << "the menu closes";
    }
    // The 1 comes from the sheet's own EndDialog(1).
    ASSERT_EQ(WaitExit(*process), 1u);
    EXPECT_EQ(m_record.Lines().back(), "result 1");
    EXPECT_EQ(m_record.Count("first ok"), 0) << "a derived sheet's own command saves what it chooses";
}

TEST_F(PropertySheetTest, SeparatorsGrayedItemsAndTapsOutsideChooseNothing) {
    StartSheet("toolsheet");
    // Falls inside the left button, which covers x from 0 to 120 and y from 294 to 320.
    Console("tap 60 310"); // the "Tools" button
    Idle();
    const auto items = MenuItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    // The lambda limits the HostScope to this query, so that it has ended before the taps that
    // follow.
    const ce::RECT tools = [&] {
        ce::Device::HostScope scope(device());
        ce::RECT rect{};
        ce::GetWindowRect(ce::FindOpenPopupMenu(), &rect);
        return rect;
    }();
    // The bar takes the lowest 26 of the 320 rows, so the menu may reach down to 294 at most.
    EXPECT_LE(tools.bottom, 320 - 26) << "the menu stands on the bar";
    m_record.Clear();
    // The rectangles read earlier still hold, as neither of these taps closes the menu.
    TapAt((*items)[1].rect); // the separator
    TapAt((*items)[3].rect); // grayed
    EXPECT_TRUE(MenuItems()) << "the menu stays open";
    EXPECT_NE(Fails("menu Later").find("grayed"), std::string::npos);
    // The message for an unknown item lists the choices: the grayed item is among them and the
    // separator is not.
    EXPECT_NE(Fails("menu Nothing").find("\"Save And Exit\", \"About\", \"Later\""), std::string::npos);
    // A tap outside closes it and reaches nothing below.
    TapAt(TabOnScreen(1));
    // The tap landed on the second tab, yet the selection is still 0, so closing the menu used up
    // the tap.
    EXPECT_FALSE(MenuItems());
    EXPECT_EQ(Selected(), 0);
    EXPECT_NE(Fails("menu About").find("No pop-up menu is open"), std::string::npos);
    // The soft key opens and closes it; the right button is a plain command.
    Console("key 0x70");
    Idle();
    EXPECT_TRUE(MenuItems());
    Console("key 0x70");
    Idle();
    EXPECT_FALSE(MenuItems());
    // Nothing has been recorded since the menu first opened, so none of the taps, failed console
    // lines or key presses sent a command.
    EXPECT_TRUE(m_record.Lines().empty());
    Console("key 0x71");
    Idle();
    EXPECT_EQ(m_record.Lines().front(), "cancel command");
}

TEST_F(PropertySheetTest, ASettingsChangeReachesTheSheet) {
    StartSheet("toolsheet");
    Console("rotate 320x240");
    Idle();
    // The record holds the value in decimal, so 0x3002 appears as "setting change 12290". A count
    // of 1 means that one turn is reported once.
    EXPECT_EQ(m_record.Count("setting change " + std::to_string(0x3002)), 1);
    // The sheet fills the turned screen first; the derived sheet's own place for the tabs stands.
    ce::Device::HostScope scope(device());
    ce::RECT sheet{};
    ce::RECT tabs{};
    ce::GetWindowRect(Sheet(), &sheet);
    ce::GetWindowRect(Tabs(), &tabs);
    // The sheet starts below the top 26 rows and takes the rest of the 320 by 240 screen.
    EXPECT_EQ(sheet, (ce::RECT{0, 26, 320, 240}));
    // The derived sheet's offsets of -3 and -2 from the sheet's corner at 0,26 survive the base
    // class's handling of the same message.
    EXPECT_EQ(tabs, (ce::RECT{-3, 24, 323, 215}));
}

TEST_F(PropertySheetTest, APlainSheetFillsTheTurnedScreen) {
    StartSheet("plainsheet");
    Console("rotate 320x240");
    Idle();
    const ce::RECT tab = TabOnScreen(0);
    // 240 less 26 for the bar and a margin of 2 puts the bottom of the tabs at 212.
    EXPECT_EQ(tab.bottom, 240 - 26 - 2) << "the tabs along the bottom, above the bar";
    const auto pages = ShownPages();
    ASSERT_EQ(pages.size(), 1u);
    ce::Device::HostScope scope(device());
    ce::RECT page{};
    ce::GetWindowRect(pages.front(), &page);
    // The page keeps a margin of 2 at the left, top and right, and its lower edge meets the top of
    // the tabs.
    EXPECT_EQ(page, (ce::RECT{2, 26 + 2, 320 - 2, tab.top})) << "the page fills the display area";
}

// Builds one line as the console prints it, such as 0 "Tools" 0,294,120,320. The closing line
// break lets several be joined into a whole listing.
std::string ItemLine(int n, const std::string& text, ce::RECT r) {
    std::ostringstream line;
    line << n << " \"" << text << "\" " << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '\n';
    return line.str();
}

TEST_F(PropertySheetTest, ItemsListTabsBarButtonsAndTheOpenMenu) {
    StartSheet("toolsheet");
    EXPECT_EQ(Console("items class:SysTabControl32"),
              ItemLine(0, "General", TabOnScreen(0)) + ItemLine(1, "Screen Capture", TabOnScreen(1)));
    // The bar along the bottom 26 rows, its two buttons sharing the width; the toolbar names the same.
    const std::string bar = ItemLine(0, "Tools", {0, 294, 120, 320}) + ItemLine(1, "Cancel", {120, 294, 240, 320});
    // The same text is expected whether the bar is named by its outer window or by the toolbar.
    EXPECT_EQ(Console("items class:menu_worker"), bar);
    EXPECT_EQ(Console("items class:ToolbarWindow32"), bar);
    Console("tap 60 310");
    Idle();
    const auto open = MenuItems();
    ASSERT_TRUE(open);
    // The listing counts without a gap, so positions 0, 2 and 3 of the open menu appear as 0, 1
    // and 2.
    EXPECT_EQ(Console("items class:MNU"), ItemLine(0, "Save And Exit", (*open)[0].rect) +
                                             ItemLine(1, "About", (*open)[2].rect) +
                                             ItemLine(2, "Later", (*open)[3].rect))
        << "separators are left out";
}

// The tabs along the bottom of the sheet, above the soft-key bar, at both scales of the phone.
class SheetTabsAtScale : public PropertySheetTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Gives the fixture the screen size of the current parameter, so the same checks run at both
    // scales.
    std::pair<int, int> Screen() const override { return GetParam(); }
};

TEST_P(SheetTabsAtScale, TabsRunAlongTheBottomAndTheirTextsAreDrawn) {
    const auto [width, height] = GetParam();
    // Every measure below is multiplied by this: at 480 by 640 the tabs end at 640 - 52 - 4 = 584
    // and are 42 high, and at 240 by 320 they end at 292 and are 21 high.
    const int s = width >= 480 ? 2 : 1;
    StartSheet("plainsheet");
    const ce::RECT first = TabOnScreen(0);
    const ce::RECT second = TabOnScreen(1);
    EXPECT_EQ(first.bottom, height - 26 * s - 2 * s);
    EXPECT_EQ(first.bottom - first.top, 21 * s);
    EXPECT_EQ(second.left, first.right);
    const ce::Surface screen = Shot();
    // The shown page's tab joins the white page; the other sits back in its own shade.
    EXPECT_EQ(screen.pixel(first.left + 3 * s, first.top + 3 * s), ce::RGB(0xFF, 0xFF, 0xFF));
    // The sample point lies a few pixels in from the corner, to read the tab's fill rather than
    // its edge.
    EXPECT_NE(screen.pixel(second.left + 3 * s, second.top + 3 * s), ce::RGB(0xFF, 0xFF, 0xFF));
    // Each tab's text in dark ink, as tall as the scale's font makes it.
    for (const ce::RECT& tab : {first, second}) {
        // The limits start crossed over. If no dark pixel is found, bottom - top stays negative
        // and the height check below fails.
        int top = tab.bottom;
        int bottom = tab.top;
        // Leaves out a rim of one scaled pixel on every side, so that a dark edge isn't taken for
        // text.
        for (int y = tab.top + s; y < tab.bottom - s; ++y)
            for (int x = tab.left + s; x < tab.right - s; ++x) {
                const ce::COLORREF c = screen.pixel(x, y);
                // The three channels add up to 765 for white, so a sum under 200 accepts only dark
                // ink.
                if (ce::GetRValue(c) + ce::GetGValue(c) + ce::GetBValue(c) < 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        EXPECT_GE(bottom - top, 7 * s) << "text drawn in the tab";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SheetTabsAtScale,
                         ::testing::Values(std::pair{240, 320}, std::pair{480, 640}));

} // namespace
} // namespace travona::testing
