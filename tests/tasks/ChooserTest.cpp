// The item chooser: the kind remembered between runs, the flat sorted lists of shortcuts and applets,
// the file tree's two filters, and what "Done" hands the owner.

#include "tests/tasks/ChooserFixture.h"

#include "device/stock/StartRecord.h"
#include "tasks/TaskwardenIds.h"

#include "platform/gdi/GdiState.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <cstring>
#include <filesystem>

namespace taskwarden::testing {
namespace {

constexpr const char16_t* kProgramsMenu = u"\\Windows\\Start Menu\\Programs";

class Chooser : public ChooserFixture {
protected:
    std::optional<ce::DWORD> StoredType() {
        return RegDword(ce::HKEY_CURRENT_USER, kTaskwardenKey, kTypeAddItemValue);
    }
    bool Shown(int id) { return Visible(Control(id)); }
};

TEST_F(Chooser, ProgramsListEveryShortcutFlatAndSorted) {
    StartProbe();
    LetFill();
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(Shown(IDC_ITEM_LIST));
    EXPECT_FALSE(Shown(IDC_FOLDER_TREE));
    // The stock Start menu: eight at the top, six in Accessories, one in Tools. Sorted by file name,
    // so "Note.lnk" comes before "Notes.lnk" and "Tasks.lnk" before "Taskwarden.lnk".
    EXPECT_EQ(ListRows(), (std::vector<std::u16string>{u"Calendar", u"Contacts", u"File Explorer", u"Folders",
                                                       u"Internet Explorer", u"Long List", u"Messaging", u"Note",
                                                       u"Notes", u"Phone", u"Settings", u"Tasks", u"Taskwarden",
                                                       u"Web Page", u"Windows Media"}));
}

TEST_F(Chooser, NotesIsHandedOverAsNotesOfTypeZero) {
    StartProbe();
    LetFill();
    TapRow(8);
    PressDone();
    const ChooserLog log = Log();
    ASSERT_EQ(log.chosen.size(), 1u);
    EXPECT_EQ(log.chosen[0], (ChooserResult{u"Notes", std::u16string(kProgramsMenu) + u"\\Accessories\\Notes.lnk", 0}));
    EXPECT_EQ(log.dialogResult, ce::IDOK);
    EXPECT_TRUE(log.lateReadRefused) << "the result is gone once the send is over";
    EXPECT_EQ(StoredType(), 0u);
}

TEST_F(Chooser, SettingsListEachAppletOnceSorted) {
    StartProbe();
    ChooseType(1);
    // "Connections" twice in a row gives one row; the applet without a name gives none.
    EXPECT_EQ(ListRows(), (std::vector<std::u16string>{u"About", u"Connections", u"Network Cards", u"Owner Information",
                                                       u"Power", u"Sounds & Notifications"}));
    // The list draws its own rows: the chosen one filled grey-violet, the others white, past the text.
    const int right = ScreenRect(Control(IDC_ITEM_LIST)).right - 12;
    EXPECT_EQ(Shot().pixel(right, RowCentre(0).y), ce::RGB(116, 108, 116));
    EXPECT_EQ(Shot().pixel(right, RowCentre(1).y), ce::RGB(255, 255, 255));
    TapRow(5);
    PressDone();
    const ChooserLog log = Log();
    ASSERT_EQ(log.chosen.size(), 1u);
    EXPECT_EQ(log.chosen[0], (ChooserResult{u"Sounds & Notifications", u"Sounds & Notifications\b0\bsounds.cpl", 1}));
    EXPECT_EQ(StoredType(), 1u);
}

// Each switch to Settings scans the applets again; the icons of the applets it leaves out (the one
// without a name, the repeated one) are given back like the others, so switching again and again
// holds no more icons than switching once.
TEST_F(Chooser, SwitchingToSettingsAgainHoldsNoMoreIcons) {
    StartProbe();
    const auto icons = [this] {
        ce::Device::HostScope scope(device());
        return ce::CurrentGdi().icon_count();
    };
    ChooseType(1);
    ChooseType(0);
    const std::size_t once = icons();
    for (int round = 0; round < 3; ++round) {
        ChooseType(1);
        ChooseType(0);
    }
    EXPECT_EQ(icons(), once);
}

TEST_F(Chooser, DoneWithNothingChosenKeepsTheDialog) {
    StartProbe();
    LetFill();
    {
        ce::Device::HostScope scope(device());
        ce::LVITEM clear;
        clear.stateMask = ce::LVIS_SELECTED | ce::LVIS_FOCUSED;
        ce::SendMessage(Control(IDC_ITEM_LIST), ce::LVM_SETITEMSTATE, static_cast<ce::WPARAM>(-1),
                        reinterpret_cast<ce::LPARAM>(&clear));
    }
    PressDone();
    EXPECT_TRUE(Dialog());
    EXPECT_TRUE(Log().chosen.empty());
    EXPECT_TRUE(MessageBoxes().empty()) << "no message for an empty list choice";
    PressCancel();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Log().dialogResult, ce::IDCANCEL);
    EXPECT_TRUE(Log().chosen.empty());
}

struct StoredTypeCase {
    const char* what;
    std::optional<ce::DWORD> stored;
    bool listShown;
    std::u16string firstRow;
};

TEST_F(Chooser, TheStoredTypeChoosesTheFirstFill) {
    const std::array cases = {
        StoredTypeCase{"none", std::nullopt, true, u"Calendar"},
        StoredTypeCase{"Settings", 1, true, u"About"},
        StoredTypeCase{"Files", 2, false, u""},
        StoredTypeCase{"out of range", 7, true, u"Calendar"},
    };
    for (const StoredTypeCase& c : cases) {
        if (c.stored)
            SetRegDword(ce::HKEY_CURRENT_USER, kTaskwardenKey, kTypeAddItemValue, *c.stored);
        StartProbe();
        LetFill();
        EXPECT_EQ(Shown(IDC_ITEM_LIST), c.listShown) << c.what;
        EXPECT_EQ(Shown(IDC_FOLDER_TREE), !c.listShown) << c.what;
        if (c.listShown) {
            EXPECT_EQ(ListRows().at(0), c.firstRow) << c.what;
        }
        EXPECT_EQ(StoredType(), c.stored) << c.what << ": only Done writes it";
        PressCancel();
    }
    // 7 acts as Programs, and Done writes what was shown.
    StartProbe();
    LetFill();
    PressDone();
    EXPECT_EQ(StoredType(), 0u);
}

} // namespace
} // namespace taskwarden::testing

namespace taskwarden::testing {
namespace {

TEST_F(Chooser, TheStylusPicksTypeRowAndFileAsAScriptWould) {
    StartProbe();
    LetFill();
    const ce::RECT combo = ScreenRect(Control(IDC_TYPE_COMBO));
    Tap(combo.right - 4, combo.top + 4);
    ASSERT_TRUE(TapItem("class:ComboLBox", "Settings"));
    ASSERT_TRUE(TapItem("class:SysListView32", "Power"));
    PressSoftKey(SoftKey::Left);
    EXPECT_EQ(Log().chosen, (std::vector<ChooserResult>{{u"Power", u"Power\b1\bcplmain.cpl", 1}}));

    // Files: the tree's items by their text, the root's branch open at once.
    MakeFile(u"\\Apps\\Tool.exe");
    StartProbe();
    LetFill();
    Tap(combo.right - 4, combo.top + 4);
    ASSERT_TRUE(TapItem("class:ComboLBox", "Files"));
    ASSERT_TRUE(TapItem("class:SysTreeView32", "Apps"));
    Console("key 0x27"); // right: opens the branch of the item selected
    Idle();
    ASSERT_TRUE(TapItem("class:SysTreeView32", "Tool.exe"));
    PressSoftKey(SoftKey::Left);
    ASSERT_EQ(Log().chosen.size(), 2u);
    EXPECT_EQ(Log().chosen[1], (ChooserResult{u"Tool", u"\\Apps\\Tool.exe", 0}));
}

TEST_F(Chooser, OnlyTheChoosersOwnSendIsRead) {
    StartProbe();
    LetFill();
    // Another sender's MSG_ITEM_CHOSEN, with an address that names no result, is not read through.
    Send(Owner(), MSG_ITEM_CHOSEN, 0x1234, 1);
    Send(Owner(), MSG_ITEM_CHOSEN, 0, 1);
    EXPECT_EQ(Log().refused, 2);
    EXPECT_TRUE(Log().chosen.empty());
    PressDone();
    EXPECT_EQ(Log().chosen.size(), 1u);
    EXPECT_FALSE(Log().otherAddressRead);
    EXPECT_EQ(Log().refused, 2);
}

} // namespace
} // namespace taskwarden::testing

namespace taskwarden::testing {
namespace {

TEST_F(Chooser, WithoutAppletsSettingsKeepsTheRowsAndTheirKind) {
    for (const char* library : {"cplmain", "sounds", "connect", "about"})
        std::filesystem::remove(HostPath(u"\\Windows\\" + std::u16string(library, library + std::strlen(library)) + u".cpl"));
    StartProbe();
    LetFill();
    ChooseType(1);
    EXPECT_EQ(ListRows().size(), 15u) << "no library found: the shortcuts stay";
    TapRow(8);
    PressDone();
    // Handed over as what it is, a shortcut, not as an applet target that names nothing.
    EXPECT_EQ(Log().chosen, (std::vector<ChooserResult>{
                                {u"Notes", std::u16string(kProgramsMenu) + u"\\Accessories\\Notes.lnk", 0}}));
    EXPECT_EQ(StoredType(), 1u);
}

} // namespace
} // namespace taskwarden::testing

namespace taskwarden::testing {
namespace {

TEST_F(Chooser, SubFoldersAreItemsOfTheViewAndWalkedByTheChooser) {
    const std::u16string programs = std::u16string(kProgramsMenu) + u"\\";
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(programs)))
        std::filesystem::remove_all(entry.path());
    MakeFile(programs + u"Games\\Cards\\");
    WriteFile(programs + u"Games\\Cards\\Solitaire.lnk", ce::ShortcutText(u"\\Windows\\Notes.exe", u""));
    WriteFile(programs + u"Games\\Bubbles.lnk", ce::ShortcutText(u"\\Windows\\Notes.exe", u""));
    // The Programs view: one level, so its one item is the folder, which opens File Explorer on it.
    StartTaskwarden();
    Tap(BarButton(2).x, BarButton(2).y);
    EXPECT_EQ(Tiles(IDC_PROGRAMS_VIEW), 1);
    Tap(Cell(0).x, Cell(0).y);
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, travona::stock::StartRecordKey(u"fexplore"),
                        travona::stock::kRecordCommandLineValue),
              programs + u"Games");
    // The chooser: every shortcut of every level, and no folder.
    StartProbe();
    LetFill();
    EXPECT_EQ(ListRows(), (std::vector<std::u16string>{u"Bubbles", u"Solitaire"}));
}

} // namespace
} // namespace taskwarden::testing
