// The settings sheet on the phone: the General page editing TaskHomeApp.dat and Home following it,
// the Screen Capture page and its registry values, the sheet's menu, places and screen change.

#include "tests/tasks/SheetFixture.h"

#include "tasks/AboutDialog.h"
#include "tasks/ChooserResult.h"
#include "tasks/TaskwardenIds.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryApi.h"
#include "platform/ui/PropertySheet.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include "shared/ScreenCaptureContract.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>

namespace taskwarden::testing {
namespace {

// A line is name, target and type code, parted by the character 3 and ended by a carriage return
// and line feed. The literals are split where a hex digit follows the escape, which would
// otherwise swallow it: the 0 of a type code, or the C of Calendar. Tasks needs no split, as T is
// no hex digit.
const std::string kTwoApps = "Notes\x03\\Windows\\Notes.exe\x03" "0\r\nCalendar\x03" "Calendar\x03" "3\r\n";
const std::string kThreeApps = kTwoApps + "Tasks\x03Tasks\x03" "4\r\n";

class SettingsSheet : public SheetFixture {
protected:
    // Answers nothing both when the key is absent and when the value is, while a stored empty text
    // comes back as an empty string.
    std::optional<std::u16string> CaptureText(const char16_t* name) {
        ce::Device::HostScope scope(device());
        ce::HKEY key;
        if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, 0, 0, &key) != ce::ERROR_SUCCESS)
            return std::nullopt;
        // Room for 4096 characters, well past the longest folder the tests store, 1043; the size
        // passed on is in bytes, so 8192.
        std::u16string text(4096, u'\0');
        ce::DWORD size = static_cast<ce::DWORD>(text.size() * sizeof(char16_t));
        const auto result = ce::RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<ce::BYTE*>(text.data()), &size);
        ce::RegCloseKey(key);
        if (result != ce::ERROR_SUCCESS)
            return std::nullopt;
        // Cut at the first zero, or the string would keep its 4096 characters and equal no
        // expected text.
        text.resize(std::char_traits<char16_t>::length(text.c_str()));
        return text;
    }
    void DeleteCaptureKey() {
        ce::Device::HostScope scope(device());
        ce::RegDeleteKey(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey);
    }
    bool CaptureKeyExists() {
        ce::Device::HostScope scope(device());
        ce::HKEY key;
        if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, 0, 0, &key) != ce::ERROR_SUCCESS)
            return false;
        ce::RegCloseKey(key);
        return true;
    }
    // The hive refuses to make the capture program's key, as a phone whose registry is full or
    // locked would.
    void RefuseCaptureKey() {
        // Goes to the registry's database by a connection of its own. The trigger aborts the
        // insert of that one key and leaves other keys alone. Nothing here drops it again, so it
        // holds for the rest of the test.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root() / ce::Registry::kFileName).c_str(), &db), SQLITE_OK);
        // Waits up to five seconds for a lock that another connection may hold, where the
        // statement would otherwise fail at once.
        ASSERT_EQ(sqlite3_busy_timeout(db, 5000), SQLITE_OK);
        char* error = nullptr;
        const int done = sqlite3_exec(db,
                                      "CREATE TRIGGER refuse_capture BEFORE INSERT ON keys "
                                      "WHEN NEW.fold = 'SCREEN CAPTURE' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                                      nullptr, nullptr, &error);
        EXPECT_EQ(done, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
};

TEST_F(SettingsSheet, TheGeneralPageListsTheFileAndItsButtonsFollowTheRows) {
    // canDelete needs a row and canDown a second one, since the first row is selected on opening;
    // for the same reason Move Up starts disabled in each case. An empty list has the selection
    // -1.
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::u16string> rows;
        bool canDelete, canDown;
    } cases[] = {
        {"no file", "", {}, false, false},
        {"an empty file", "", {}, false, false},
        {"one line", "Notes\x03\\Windows\\Notes.exe\x03" "0\r\n", {u"Notes"}, true, false},
        {"three lines", kThreeApps, {u"Notes", u"Calendar", u"Tasks"}, true, true},
        {"hand-broken: no separator, four fields, junk code, a last line without its end",
         "Plain line\r\nA\x03" "B\x03\\Windows\\Notes.exe\x03" "0\r\nJunk\x03x\x03zz\r\nCut\x03y\x03" "0",
         {u"Plain line", u"A", u"Junk"}, true, true},
    };
    for (const Case& c : cases) {
        // Home has written its defaults by now; the page reads the file as it is when it opens.
        m_taskwarden = StartTaskwarden();
        if (std::string(c.what) == "no file")
            RemoveHomeFile();
        else
            WriteHomeFile(c.file);
        PressSoftKey(SoftKey::Left);
        ASSERT_TRUE(Sheet()) << c.what;
        EXPECT_EQ(Rows(), c.rows) << c.what;
        EXPECT_EQ(SelectedRow(), c.rows.empty() ? -1 : 0) << c.what;
        EXPECT_TRUE(Enabled(IDC_ADD)) << c.what;
        EXPECT_EQ(Enabled(IDC_DELETE), c.canDelete) << c.what;
        EXPECT_FALSE(Enabled(IDC_MOVE_UP)) << c.what;
        EXPECT_EQ(Enabled(IDC_MOVE_DOWN), c.canDown) << c.what;
        const std::string before = HomeFile();
        CancelSheet();
        EXPECT_FALSE(Sheet()) << c.what;
        EXPECT_EQ(HomeFile(), before) << c.what << ": Cancel writes nothing";
        CloseTaskwarden();
    }
}

TEST_F(SettingsSheet, AHandBrokenFileIsSavedInTheFormHomeReadIt) {
    // Of the four fields in the second line the name and the last two survive, and B goes; the
    // code zz becomes 0. Home then shows the three saved lines after its own item, four tiles.
    WriteHomeFile("Plain line\r\nA\x03" "B\x03\\Windows\\Notes.exe\x03" "0\r\nJunk\x03x\x03zz\r\nCut\x03y\x03" "0");
    OpenSheet();
    Tools("Save And Exit");
    // The line without separators stays a name that does nothing; extra fields, a type code that is
    // no number and the unended last line go as Home never showed them.
    EXPECT_EQ(HomeFile(), "Plain line\r\nA\x03\\Windows\\Notes.exe\x03" "0\r\nJunk\x03x\x03" "0\r\n");
    EXPECT_EQ(Tiles(IDC_HOME_VIEW), 4);
}

TEST_F(SettingsSheet, EditingStepsAndWhatSaveOrCancelLeaves) {
    // Leaves the chooser one program to offer, so ChooseFirstProgram has a known outcome.
    UseOneShortcut(u"Word", u"\\Windows\\Notes.exe");
    // The target saved is the shortcut itself, not the Notes.exe it leads to.
    const std::string chosenLine = "Word\x03\\Windows\\Start Menu\\Programs\\Word.lnk\x03" "0\r\n";
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<std::u16string> rows;
        int selected;
        std::string saved; // the file after "Save And Exit"
        int homeTiles;     // Home's items after saving, Taskwarden's own first
    } cases[] = {
        {"add: the selection stays on the first row",
         [this] { ChooseFirstProgram(); },
         {u"Notes", u"Calendar", u"Tasks", u"Word"}, 0, kThreeApps + chosenLine, 5},
        {"move down on the last row changes nothing",
         [this] {
             // Two presses take Notes from row 0 to row 2, the last. The button is then disabled
             // and a tap could not reach the page, so the command is sent to it directly, to test
             // that the handler itself leaves the last row alone.
             Press(IDC_MOVE_DOWN);
             Press(IDC_MOVE_DOWN);
             EXPECT_FALSE(Enabled(IDC_MOVE_DOWN));
             Send(PageOf(IDC_MOVE_DOWN), ce::WM_COMMAND, IDC_MOVE_DOWN);
         },
         {u"Calendar", u"Tasks", u"Notes"}, 2,
         "Calendar\x03" "Calendar\x03" "3\r\nTasks\x03Tasks\x03" "4\r\nNotes\x03\\Windows\\Notes.exe\x03" "0\r\n", 4},
        {"move up on the first row changes nothing",
         [this] { Send(PageOf(IDC_MOVE_UP), ce::WM_COMMAND, IDC_MOVE_UP); },
         {u"Notes", u"Calendar", u"Tasks"}, 0, kThreeApps, 4},
        {"down then up", [this] { Press(IDC_MOVE_DOWN); Press(IDC_MOVE_UP); },
         {u"Notes", u"Calendar", u"Tasks"}, 0, kThreeApps, 4},
        {"delete answered No keeps the row",
         [this] { Press(IDC_DELETE); Answer(false); },
         {u"Notes", u"Calendar", u"Tasks"}, 0, kThreeApps, 4},
        {"delete answered Yes", [this] { Press(IDC_DELETE); Answer(true); },
         {u"Calendar", u"Tasks"}, 0, "Calendar\x03" "Calendar\x03" "3\r\nTasks\x03Tasks\x03" "4\r\n", 3},
        {"removing all writes an empty file and Home keeps only its first item",
         [this] {
             // The selection is back on row 0 after each removal, so three rounds without a tap on
             // the list empty it.
             for (int i = 0; i < 3; ++i) {
                 Press(IDC_DELETE);
                 Answer(true);
             }
             EXPECT_FALSE(Enabled(IDC_DELETE));
             EXPECT_FALSE(Enabled(IDC_MOVE_DOWN));
         },
         {}, -1, "", 1},
    };
    for (const Case& c : cases) {
        // Each edit runs twice from the same file, first cancelled and then saved: the rows on the
        // page must match in both runs, while the file and Home may change in the second alone.
        for (const bool save : {false, true}) {
            WriteHomeFile(kThreeApps);
            OpenSheet();
            c.edit();
            EXPECT_EQ(Rows(), c.rows) << c.what;
            EXPECT_EQ(SelectedRow(), c.selected) << c.what;
            if (save) {
                Tools("Save And Exit");
                EXPECT_FALSE(Sheet()) << c.what;
                EXPECT_EQ(HomeFile(), c.saved) << c.what;
                EXPECT_EQ(Tiles(IDC_HOME_VIEW), c.homeTiles) << c.what << ": Home reloaded";
            } else {
                CancelSheet();
                EXPECT_FALSE(Sheet()) << c.what;
                EXPECT_EQ(HomeFile(), kThreeApps) << c.what << ": Cancel leaves the file";
                EXPECT_EQ(Tiles(IDC_HOME_VIEW), 4) << c.what;
            }
            CloseTaskwarden();
        }
    }
}

TEST_F(SettingsSheet, OnlyTheRunningChoosersResultIsTaken) {
    WriteHomeFile(kTwoApps);
    OpenSheet();
    // Sent by anyone but the chooser the page opened: answered, and nothing read through it.
    ChooserResult forged{u"Forged", u"\\Windows\\Notes.exe", 0};
    // The data is well formed, so unchanged rows show that the sender was the reason for the
    // refusal; the page still answers 1.
    EXPECT_EQ(Send(PageOf(IDC_HOME_LIST), MSG_ITEM_CHOSEN, reinterpret_cast<ce::WPARAM>(&forged), 1), 1);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Notes", u"Calendar"}));
}

TEST_F(SettingsSheet, APickedRowMovesUp) {
    WriteHomeFile(kThreeApps);
    OpenSheet();
    const ce::RECT list = ScreenRect(Control(IDC_HOME_LIST));
    ce::RECT row{};
    // On the way in, left tells the list which part of the row is wanted; on the way out the whole
    // rectangle is filled, in the list's client coordinates, so the list's corner is added before
    // tapping.
    row.left = ce::LVIR_BOUNDS;
    Send(Control(IDC_HOME_LIST), ce::LVM_GETITEMRECT, 2, reinterpret_cast<ce::LPARAM>(&row));
    Tap(list.left + (row.left + row.right) / 2, list.top + (row.top + row.bottom) / 2);
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_TRUE(Enabled(IDC_MOVE_UP));
    EXPECT_FALSE(Enabled(IDC_MOVE_DOWN));
    // Tasks goes from row 2 to row 1 and the selection goes with it, so another press would move
    // the same entry on.
    Press(IDC_MOVE_UP);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Notes", u"Tasks", u"Calendar"}));
    EXPECT_EQ(SelectedRow(), 1);
}

// The list's rows as the stylus and the screen see them.
class HomeRows : public SheetFixture {
protected:
    // Part `portion` (LVIR_BOUNDS or LVIR_ICON) of a row, on the screen.
    ce::RECT RowOnScreen(int row, int portion) {
        const ce::HWND list = Control(IDC_HOME_LIST);
        ce::Device::HostScope scope(device());
        ce::RECT r{};
        r.left = portion;
        ce::SendMessage(list, ce::LVM_GETITEMRECT, static_cast<ce::WPARAM>(row), reinterpret_cast<ce::LPARAM>(&r));
        ce::POINT origin{0, 0};
        // Takes the origin of the client area and not the window's corner, since a border between
        // them would shift the pixels compared.
        ce::ClientToScreen(list, &origin);
        return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    }
    // What the row's icon leaves on the screen, inside the focus rectangle's edges, with the row's
    // fill taken out, so an icon reads the same on a selected row as on any other.
    std::vector<ce::COLORREF> IconPixels(const ce::Surface& screen, int row) {
        const ce::RECT cell = RowOnScreen(row, ce::LVIR_ICON);
        std::vector<ce::COLORREF> pixels;
        for (int y = cell.top + 2; y < cell.top + 16; ++y)
            for (int x = cell.left + 1; x < cell.left + 15; ++x) {
                // Icon pixels that happen to have the fill's colour turn white too, but on a
                // selected row and another alike, so the comparison still holds.
                const ce::COLORREF pixel = screen.pixel(x, y);
                pixels.push_back(pixel == kSelectedFill ? kWhite : pixel);
            }
        return pixels;
    }
    ce::COLORREF Fill(const ce::Surface& screen, int row) {
        // Four pixels before the right end, at half height, lies past the icon and the short names
        // used here, so what is read is the row's ground.
        const ce::RECT r = RowOnScreen(row, ce::LVIR_BOUNDS);
        return screen.pixel(r.right - 4, (r.top + r.bottom) / 2);
    }

    static constexpr ce::COLORREF kSelectedFill = ce::RGB(116, 108, 116);
    static constexpr ce::COLORREF kWhite = ce::RGB(255, 255, 255);
};

TEST_F(HomeRows, EachIconMovesWithItsRowAndTheSelectedRowStaysMarked) {
    UseOneShortcut(u"Word", u"\\Windows\\Notes.exe");
    // Each entry's icon as the page first shows it.
    WriteHomeFile(kThreeApps);
    OpenSheet();
    std::map<std::u16string, std::vector<ce::COLORREF>> icons;
    {
        const ce::Surface screen = Shot();
        for (int row = 0; row < 3; ++row)
            icons[Rows()[static_cast<std::size_t>(row)]] = IconPixels(screen, row);
    }
    // Were two icons the same, a row showing the wrong one of them would go unnoticed in the
    // comparisons below.
    ASSERT_NE(icons[u"Notes"], icons[u"Calendar"]);
    ASSERT_NE(icons[u"Calendar"], icons[u"Tasks"]);
    ASSERT_NE(icons[u"Notes"], icons[u"Tasks"]);
    ASSERT_NE(icons[u"Notes"], std::vector<ce::COLORREF>(icons[u"Notes"].size(), kWhite)) << "an icon is drawn";
    // The shortcut shows the icon of the program it starts.
    icons[u"Word"] = icons[u"Notes"];
    CancelSheet();
    CloseTaskwarden();

    auto pick = [this](int row) {
        const ce::RECT r = RowOnScreen(row, ce::LVIR_BOUNDS);
        Advance(1000);
        Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<std::u16string> rows;
        int selected;
    } cases[] = {
        {"as the file lists them", [] {}, {u"Notes", u"Calendar", u"Tasks"}, 0},
        {"moved down twice", [this] { Press(IDC_MOVE_DOWN); Press(IDC_MOVE_DOWN); }, {u"Calendar", u"Tasks", u"Notes"}, 2},
        {"the last row picked and moved up", [&, this] { pick(2); Press(IDC_MOVE_UP); },
         {u"Notes", u"Tasks", u"Calendar"}, 1},
        {"the first row deleted", [this] { Press(IDC_DELETE); Answer(true); }, {u"Calendar", u"Tasks"}, 0},
        {"a chosen shortcut appended", [this] { ChooseFirstProgram(); }, {u"Notes", u"Calendar", u"Tasks", u"Word"}, 0},
    };
    for (const Case& c : cases) {
        WriteHomeFile(kThreeApps);
        OpenSheet();
        c.edit();
        ASSERT_EQ(Rows(), c.rows) << c.what;
        const ce::Surface screen = Shot();
        // The expected icon is looked up by the row's name, not its number: after moving down
        // twice, row 2 is Notes and must show the picture first taken from row 0.
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
            EXPECT_EQ(IconPixels(screen, row), icons[c.rows[static_cast<std::size_t>(row)]]) << c.what << ", row " << row;
            // Filled as the chooser's list fills its rows, though the button pressed last has the focus.
            EXPECT_EQ(Fill(screen, row), row == c.selected ? kSelectedFill : kWhite) << c.what << ", row " << row;
        }
        CancelSheet();
        CloseTaskwarden();
    }
}

TEST_F(HomeRows, ANameWiderThanTheListIsCutBeforeItsEdge) {
    // Sixty wide letters on one line go far past the list's width; the short first entry takes the
    // selection, so row 1 has the plain white ground the edge is compared with.
    WriteHomeFile("Short\x03\\Windows\\Notes.exe\x03" "0\r\n" + std::string(60, 'W') + "\x03\\Windows\\Notes.exe\x03" "0\r\n");
    OpenSheet();
    const ce::Surface screen = Shot();
    const ce::RECT row = RowOnScreen(1, ce::LVIR_BOUNDS);
    const ce::RECT list = ScreenRect(Control(IDC_HOME_LIST));
    EXPECT_LE(row.right, list.right) << "the row ends inside the list";
    // Both last columns are read over the row's full height, so a single pixel of text at the edge
    // fails the test.
    std::vector<ce::COLORREF> edge;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.right - 2; x < row.right; ++x)
            edge.push_back(screen.pixel(x, y));
    EXPECT_EQ(edge, std::vector<ce::COLORREF>(edge.size(), kWhite));
}

TEST_F(SettingsSheet, TheScreenCapturePageShowsTheRegistryOrItsDefaults) {
    // The longer folder is 1043 characters and must lose exactly its tail. It uses another letter
    // than the first, so a value left over from the case before could not pass.
    const std::u16string exact(1039, u'f'), longer = std::u16string(1039, u'g') + u"tail";
    struct Case {
        const char* what;
        std::function<void()> store;
        std::u16string folder, prefix;
        bool before, done;
    } cases[] = {
        {"first use", [] {}, u"\\My Documents", u"Capture", true, true},
        {"stored values",
         [this] {
             SetRegDword(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kPromptBeforeBeginningValue, 0);
             // An empty prefix that is stored must stay empty, while the folder, which this case
             // does not store, falls back to its default.
             SetRegString(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kNamePrefixValue, u"");
         },
         u"\\My Documents", u"", false, true},
        {"a folder of exactly 1039 characters",
         [&, this] { SetRegString(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kImageSaveFolderValue, exact); },
         exact, u"Capture", true, true},
        {"a longer folder is cut",
         [&, this] { SetRegString(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kImageSaveFolderValue, longer); },
         longer.substr(0, 1039), u"Capture", true, true},
    };
    for (const Case& c : cases) {
        // The defaults show only where nothing is stored, so what the earlier round saved must go
        // first.
        DeleteCaptureKey();
        c.store();
        OpenSheet();
        ShowTab(1);
        ASSERT_TRUE(PageOf(IDC_SAVE_FOLDER)) << c.what;
        EXPECT_EQ(Text(IDC_SAVE_FOLDER), c.folder) << c.what;
        EXPECT_EQ(Text(IDC_NAME_PREFIX), c.prefix) << c.what;
        EXPECT_EQ(Checked(IDC_PROMPT_BEFORE), c.before) << c.what;
        EXPECT_EQ(Checked(IDC_PROMPT_DONE), c.done) << c.what;
        // The first case is cancelled to see that opening the page writes nothing; the others
        // save, and the folder is then stored even where only its default was shown.
        if (std::string(c.what) == "first use") {
            CancelSheet();
            EXPECT_FALSE(CaptureKeyExists()) << "looking makes no key";
        } else {
            Tools("Save And Exit");
            EXPECT_EQ(CaptureText(travona::kImageSaveFolderValue), c.folder) << c.what;
            EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kPromptBeforeBeginningValue),
                      c.before ? 1u : 0u) << c.what;
        }
        CloseTaskwarden();
    }
}

TEST_F(SettingsSheet, TheFolderBrowserFillsTheFolderOnlyWhenDone) {
    struct Case {
        const char* what;
        bool done;
        std::u16string folder;
    } cases[] = {
        {"cancelled", false, u"\\Somewhere"},
        {"a folder picked", true, u"\\Windows"},
    };
    for (const Case& c : cases) {
        DeleteCaptureKey();
        // The starting folder differs from the default and from the one picked, so the text tells
        // which of the three is in the field.
        SetRegString(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kImageSaveFolderValue, u"\\Somewhere");
        OpenSheet();
        ShowTab(1);
        Press(IDC_BROWSE);
        {
            ce::Device::HostScope scope(device());
            ASSERT_TRUE(ce::FindWindow(u"Dialog", u"Kalo Option")) << c.what;
        }
        const std::string tree = Console("items class:SysTreeView32");
        const std::size_t at = tree.find("\"Windows\"");
        ASSERT_NE(at, std::string::npos) << tree;
        int l = 0, t = 0, r = 0, b = 0;
        // The quoted name is nine characters and a space follows, so the four edges start ten past
        // the match: left, top, right, bottom on the screen.
        ASSERT_EQ(std::sscanf(tree.c_str() + at + 10, "%d,%d,%d,%d", &l, &t, &r, &b), 4) << tree;
        Advance(1000);
        Tap((l + r) / 2, (t + b) / 2);
        PressSoftKey(c.done ? SoftKey::Left : SoftKey::Right);
        EXPECT_EQ(Text(IDC_SAVE_FOLDER), c.folder) << c.what;
        CancelSheet();
        CloseTaskwarden();
    }
}

TEST_F(SettingsSheet, SaveAndExitSavesEveryOpenedPage) {
    WriteHomeFile(kThreeApps);
    struct Case {
        const char* what;
        bool showCapture;
        bool refuseKey;
    } cases[] = {
        {"both pages opened", true, false},
        {"the capture page never shown", false, false},
        {"a capture key that cannot be written", true, true},
    };
    // The refusing case must come last: its trigger stays in the registry, and a capture page
    // saved after it could not make its key.
    for (const Case& c : cases) {
        WriteHomeFile(kThreeApps);
        if (c.refuseKey)
            RefuseCaptureKey();
        OpenSheet();
        Press(IDC_DELETE);
        Answer(true);
        if (c.showCapture) {
            ShowTab(1);
            // The setting is on by default, so one press turns it off and leaves a value that
            // differs from the default to look for.
            Press(IDC_PROMPT_DONE);
            EXPECT_FALSE(Checked(IDC_PROMPT_DONE)) << c.what;
        }
        Tools("Save And Exit");
        EXPECT_FALSE(Sheet()) << c.what << ": the sheet closes";
        // Holds in the refused case as well: the capture page failing to save holds back neither
        // the home file nor the closing.
        EXPECT_EQ(HomeFile(), "Calendar\x03" "Calendar\x03" "3\r\nTasks\x03Tasks\x03" "4\r\n") << c.what;
        EXPECT_EQ(Tiles(IDC_HOME_VIEW), 3) << c.what;
        // A page that was never opened is not saved, so no key appears for it; a page that was
        // opened stores its untouched fields too.
        const bool stored = c.showCapture && !c.refuseKey;
        EXPECT_EQ(CaptureKeyExists(), stored) << c.what;
        if (stored) {
            EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, travona::kScreenCaptureKey, travona::kPromptWhenDoneValue), 0u);
            EXPECT_EQ(CaptureText(travona::kNamePrefixValue), u"Capture");
            EXPECT_EQ(CaptureText(travona::kImageSaveFolderValue), u"\\My Documents");
        }
        CloseTaskwarden();
        // The trigger refuses inserts only, so the key has to be gone before the refusing round,
        // or the save would find it there.
        DeleteCaptureKey();
    }
}

TEST_F(SettingsSheet, AboutShowsTheProgramAndItsVersion) {
    OpenSheet();
    Tools("About");
    ce::HWND about;
    {
        ce::Device::HostScope scope(device());
        about = ce::FindWindow(u"Dialog", u"About Taskwarden");
    }
    ASSERT_TRUE(about);
    std::u16string lines;
    for (int id : {IDC_ABOUT_NAME, IDC_ABOUT_VERSION}) {
        ce::Device::HostScope scope(device());
        char16_t text[64] = {};
        ce::GetWindowText(ce::GetDlgItem(about, id), text, 64);
        lines += text;
        lines += u'|';
    }
    EXPECT_EQ(lines, std::u16string(kProgramName) + u"|" + kProgramVersion + u"|");
    PressSoftKey(SoftKey::Left);
    {
        ce::Device::HostScope scope(device());
        EXPECT_FALSE(ce::IsWindow(about));
    }
    EXPECT_TRUE(Sheet()) << "the sheet stays";
}

struct SheetPlace {
    const char* name;
    std::pair<int, int> screen;
    // sheet and tabs are in screen coordinates, the other three count from the page's upper left
    // corner.
    ce::RECT sheet, tabs, list, add, saveFolder;
    int font_height; // of the skin font every control is given
};

// At 480 by 640 the figures are twice those at 240 by 320, save the list's bottom, 491 and not
// 490. The large square has places of its own, not a multiple of the others.
const SheetPlace kPlaces[] = {
    {"Portrait240x320", {240, 320}, {0, 26, 240, 320}, {-3, 24, 246, 295}, {1, 52, 145, 245}, {147, 52, 239, 74}, {85, 32, 210, 52}, 13},
    {"Portrait480x640", {480, 640}, {0, 52, 480, 640}, {-6, 48, 492, 590}, {2, 104, 290, 491}, {294, 104, 478, 148}, {170, 64, 420, 104}, 26},
    {"LargeSquare320x320", {320, 320}, {0, 35, 320, 320}, {-4, 32, 326, 286}, {1, 52, 225, 219}, {227, 52, 319, 78}, {85, 32, 290, 58}, 17},
};

class SheetPlaces : public SheetFixture, public ::testing::WithParamInterface<SheetPlace> {
protected:
    std::pair<int, int> Screen() const override { return GetParam().screen; }
};

TEST_P(SheetPlaces, SheetTabsAndGeneralControlsSitAtTheirRectangles) {
    const SheetPlace& c = GetParam();
    const ce::HWND sheet = OpenSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ScreenRect(sheet), c.sheet);
    ce::HWND tabs;
    {
        ce::Device::HostScope scope(device());
        tabs = ce::GetDlgItem(sheet, static_cast<int>(ce::ui::kSheetTabControlId));
    }
    EXPECT_EQ(ScreenRect(tabs), c.tabs);
    const ce::RECT page = ScreenRect(PageOf(IDC_HOME_LIST));
    // Page coordinates are screen coordinates less the page's corner, measured once, before the
    // second tab is shown; the check that both pages share one place makes that corner good for
    // the second page too.
    auto inPage = [&](ce::RECT r) { return ce::RECT{r.left - page.left, r.top - page.top, r.right - page.left, r.bottom - page.top}; };
    EXPECT_EQ(inPage(ScreenRect(Control(IDC_HOME_LIST))), c.list);
    EXPECT_EQ(inPage(ScreenRect(Control(IDC_ADD))), c.add);
    ShowTab(1);
    EXPECT_EQ(inPage(ScreenRect(Control(IDC_SAVE_FOLDER))), c.saveFolder);
    EXPECT_EQ(ScreenRect(PageOf(IDC_SAVE_FOLDER)), page) << "both pages in one place";
    for (const int id : {IDC_ADD, IDC_SAVE_FOLDER}) {
        ce::LOGFONT font{};
        {
            ce::Device::HostScope scope(device());
            // WM_GETFONT answers 0 for a control that was given no font and draws in the system's;
            // a handle that is not 0 is then read back for its height and face.
            const auto given = static_cast<std::uint32_t>(ce::SendMessage(Control(id), ce::WM_GETFONT, 0, 0));
            ASSERT_NE(given, 0u) << id;
            ASSERT_EQ(ce::GetObject(ce::HFONT{given}, sizeof(font), &font), static_cast<int>(sizeof(font)));
        }
        EXPECT_EQ(font.lfHeight, c.font_height) << id;
        EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma") << id;
    }
}

// The names in the table become parts of the test names, so they must differ and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, SheetPlaces, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSheet, AScreenChangeMovesTheSheetAndLevelsThePageTitle) {
    OpenSheet();
    // The same window handle serves after the turn, so the page must be moved and not made again.
    const ce::HWND page = PageOf(IDC_HOME_LIST);
    auto greyRows = [&] {
        // The page's place is read at each call, so one function serves before and after the turn.
        // It gathers the grey rows among 26 to 31 at one column, so a title line drawn twice or
        // left behind would show as a second number.
        const ce::RECT r = ScreenRect(page);
        const ce::Surface screen = Shot();
        std::vector<int> rows;
        for (int y = 26; y < 32; ++y)
            if (screen.pixel(r.left + 200, r.top + y) == ce::RGB(128, 128, 128))
                rows.push_back(y);
        return rows;
    };
    EXPECT_EQ(greyRows(), std::vector<int>{29}) << "one unit lower until a screen change";
    Console("rotate 320x240");
    Idle();
    EXPECT_EQ(ScreenRect(Sheet()), (ce::RECT{0, 26, 320, 240}));
    const ce::RECT page2 = ScreenRect(page);
    // The button keeps one unit from the right edge: 239 of 240 upright, 319 of 320 here.
    EXPECT_EQ(ScreenRect(Control(IDC_ADD)).right - page2.left, 319);
    EXPECT_EQ(greyRows(), std::vector<int>{28});
}

} // namespace
} // namespace taskwarden::testing
