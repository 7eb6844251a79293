// The phone's programs that a launcher opens, started as a launcher starts them: each shows its
// titled window and records how it was opened; the Start menu's shortcuts lead to them.

#include "device/stock/FileExplorerProgram.h"
#include "device/stock/LauncherPrograms.h"
#include "device/stock/StartRecord.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ImageFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/ShellApi.h"
#include "platform/shell/Shortcut.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

#include <array>
#include <fstream>
#include <sstream>

namespace travona::testing {
namespace {

// Starts stock programs on the device with ShellExecuteEx or CreateProcess and judges them from
// outside, by the foreground window's class and title and by the command line left in the
// registry. Each test starts its program, calls Idle() with no HostScope of its own held, and only
// then looks at windows and records. Foreground and Execute open a HostScope for the length of one
// call, so they can stand on either side of an Idle(). The Start menu is checked by walking its
// folders and following each shortcut to an image the device can find.
class LauncherProgramsTest : public DeviceFixture {
protected:
    struct Shown {
        std::u16string window_class;
        std::u16string title;
    };

    // An empty result means no window is in front, which keeps that case apart from a window whose
    // class name or title is empty.
    std::optional<Shown> Foreground() {
        ce::Device::HostScope scope(device());
        const ce::HWND hwnd = ce::GetForegroundWindow();
        if (!hwnd)
            return std::nullopt;
        // Both buffers start as zeros, so a call that writes nothing leaves an empty string to
        // compare and not stray characters.
        char16_t name[64] = {};
        char16_t title[64] = {};
        ce::GetClassName(hwnd, name, 64);
        ce::GetWindowText(hwnd, title, 64);
        return Shown{name, title};
    }

    std::optional<std::u16string> Recorded(const std::u16string& program) {
        return RegString(ce::HKEY_CURRENT_USER, stock::StartRecordKey(program), stock::kRecordCommandLineValue);
    }

    // The structure borrows its pointers from the two strings, which the caller keeps alive until
    // the call returns.
    bool Execute(const std::u16string& file, const std::u16string& parameters) {
        ce::Device::HostScope scope(device());
        ce::SHELLEXECUTEINFO info;
        info.lpVerb = u"open";
        info.lpFile = file.c_str();
        info.lpParameters = parameters.c_str();
        info.nShow = ce::SW_SHOW;
        return ce::ShellExecuteEx(&info) == ce::TRUE;
    }
};

// The record is the name in the program's registry key, lower case and without extension: "notes"
// for Notes.exe. The title belongs to the start and not to the file, as poutlook.exe has three.
struct ProgramCase {
    const char16_t* file;
    const char16_t* parameters;
    const char16_t* record;
    const char16_t* window_class;
    const char16_t* title;
};

TEST_F(LauncherProgramsTest, EachProgramShowsItsTitledWindowAndRecordsItsCommandLine) {
    const std::array cases = {
        ProgramCase{u"\\Windows\\iexplore.exe", u"", u"iexplore", stock::kBrowserClass, u"Internet Explorer"},
        ProgramCase{u"\\Windows\\wmplayer.exe", u"", u"wmplayer", stock::kMediaPlayerClass, u"Windows Media"},
        ProgramCase{u"\\Windows\\Notes.exe", u"", u"notes", stock::kNotesClass, u"Notes"},
        ProgramCase{u"\\Windows\\poutlook.exe", u"contacts", u"poutlook", stock::kOutlookClass, u"Contacts"},
        ProgramCase{u"\\Windows\\poutlook.exe", u"calendar", u"poutlook", stock::kOutlookClass, u"Calendar"},
        ProgramCase{u"\\Windows\\poutlook.exe", u"Tasks", u"poutlook", stock::kOutlookClass, u"Tasks"},
        ProgramCase{u"\\Windows\\fexplore.exe", u"\\My Documents", u"fexplore", stock::kExplorerClass, u"File Explorer"},
        ProgramCase{u"\\Program Files\\Travona\\Procwatch.exe", u"", u"procwatch", stock::kProcwatchClass, u"Procwatch"},
        ProgramCase{u"\\Program Files\\Travona\\Snapgrab.exe", u"-x 1", u"snapgrab", stock::kSnapgrabClass, u"Snapgrab"},
    };
    // Nothing is closed between the cases, so each program has to come in front of those started
    // before it. The calendar and Tasks rows find poutlook.exe already started and still expect a
    // new title and a new record.
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::WideToUtf8(c.file) + " " + ce::WideToUtf8(c.parameters));
        ASSERT_TRUE(Execute(c.file, c.parameters));
        Idle();
        const auto shown = Foreground();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->window_class, c.window_class);
        EXPECT_EQ(shown->title, c.title);
        // An empty optional does not equal an empty string, so a program started without
        // parameters must still have written its record.
        EXPECT_EQ(Recorded(c.record), std::u16string(c.parameters));
    }
    ce::Device::HostScope scope(device());
    // The loop compares the window's class with this same constant and would pass whatever its
    // value; this line holds the first four characters themselves, the space included.
    EXPECT_EQ(std::u16string(stock::kMediaPlayerClass).substr(0, 4), u"WMP ");
    int contactWindows = 0;
    // Top-level windows are the desktop's children: GW_CHILD gives the first and GW_HWNDNEXT each
    // one after it, until a null handle ends the walk.
    for (ce::HWND h = ce::GetWindow(ce::GetDesktopWindow(), ce::GW_CHILD); h; h = ce::GetWindow(h, ce::GW_HWNDNEXT)) {
        char16_t name[64] = {};
        ce::GetClassName(h, name, 64);
        // The comparison adds 1 or 0. Three starts of poutlook.exe must add up to 1, so the later
        // two went to the window of the first.
        contactWindows += std::u16string(name) == stock::kOutlookClass;
    }
    EXPECT_EQ(contactWindows, 1) << "contacts, calendar and tasks are one program";
}

TEST_F(LauncherProgramsTest, TheMediaPlayerQuitsOnControlQ) {
    ASSERT_TRUE(Execute(u"\\Windows\\wmplayer.exe", u""));
    Idle();
    {
        ce::Device::HostScope scope(device());
        // Control goes down before Q and comes up after it, so that Q arrives while Control is
        // held.
        ce::keybd_event(static_cast<ce::BYTE>(ce::VK_CONTROL), 0, 0, 1);
        ce::keybd_event('Q', 0, 0, 1);
        ce::keybd_event('Q', 0, ce::KEYEVENTF_KEYUP, 1);
        ce::keybd_event(static_cast<ce::BYTE>(ce::VK_CONTROL), 0, ce::KEYEVENTF_KEYUP, 1);
    }
    Idle();
    ce::Device::HostScope scope(device());
    // A null title matches any title, so the class alone decides whether a player window is left.
    EXPECT_FALSE(ce::FindWindow(stock::kMediaPlayerClass, nullptr));
}

TEST_F(LauncherProgramsTest, FileExplorerStartsForAFolderByItsBareName) {
    {
        ce::Device::HostScope scope(device());
        ce::PROCESS_INFORMATION info;
        // The program is named without folder or extension. The folder's path is the whole command
        // line, unquoted although it holds a space, and has to be recorded uncut.
        ASSERT_TRUE(ce::CreateProcess(u"fexplore", u"\\Windows\\Start Menu\\Programs", nullptr, nullptr, ce::FALSE, 0,
                                      nullptr, nullptr, nullptr, &info));
        // Closing the two handles gives up the test's hold on the process and its thread; the
        // program itself runs on.
        ce::CloseHandle(info.hProcess);
        ce::CloseHandle(info.hThread);
    }
    Idle();
    EXPECT_EQ(Recorded(u"fexplore"), u"\\Windows\\Start Menu\\Programs");
    ce::Device::HostScope scope(device());
    // The path goes in with a closing backslash and the heading is expected without one.
    const auto look = stock::FileExplorerProgram::LookOf(stock::FileExplorerProgram::FolderOf(u"\\Windows\\Start Menu\\Programs\\"));
    EXPECT_EQ(look.heading, u"\\Windows\\Start Menu\\Programs");
    // A sub-folder is listed in brackets and a file by its bare name with the extension kept.
    EXPECT_NE(std::find(look.lines.begin(), look.lines.end(), u"[Accessories]"), look.lines.end());
    EXPECT_NE(std::find(look.lines.begin(), look.lines.end(), u"Taskwarden.lnk"), look.lines.end());
    EXPECT_EQ(stock::FileExplorerProgram::LookOf(u"\\Nowhere").lines, (std::vector<std::u16string>{u"This folder does not exist."}));
    // A command line of blanks counts as no folder and falls back to the documents.
    EXPECT_EQ(stock::FileExplorerProgram::FolderOf(u"  "), u"\\My Documents");
}

// Every shortcut of the Start menu leads to a program the phone can run.
TEST_F(LauncherProgramsTest, TheStartMenuHoldsShortcutsAtTheTopAndInSubFolders) {
    std::vector<std::u16string> shortcuts;
    // The walk calls itself, so it needs a named std::function that it can capture by reference.
    // Each deeper call opens its HostScope inside the one its caller still holds.
    std::function<void(const std::u16string&)> walk = [&](const std::u16string& folder) {
        ce::Device::HostScope scope(device());
        ce::WIN32_FIND_DATA data;
        const ce::HANDLE find = ce::FindFirstFile((folder + u"\\*").c_str(), &data);
        if (find == ce::INVALID_HANDLE_VALUE)
            return;
        // Sub-folders are set aside and walked after FindClose, so one search is open at a time
        // however deep the menu goes.
        std::vector<std::u16string> folders;
        do {
            const std::u16string path = folder + u"\\" + data.cFileName;
            if (data.dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY)
                folders.push_back(path);
            else
                shortcuts.push_back(path.substr(std::u16string(u"\\Windows\\Start Menu\\Programs\\").size()));
        } while (ce::FindNextFile(find, &data));
        ce::FindClose(find);
        for (const auto& f : folders)
            walk(f);
    };
    walk(u"\\Windows\\Start Menu\\Programs");
    // The names cover the top and two sub-folders, relative to Programs: "Accessories\Notes.lnk".
    // They also keep the next loop from passing on an empty list.
    for (const char16_t* expected : {u"Taskwarden.lnk", u"Internet Explorer.lnk", u"Contacts.lnk", u"Accessories\\Notes.lnk",
                                     u"Accessories\\File Explorer.lnk", u"Tools\\Settings.lnk"})
        EXPECT_NE(std::find(shortcuts.begin(), shortcuts.end(), expected), shortcuts.end()) << ce::WideToUtf8(expected);
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(ce::WideToUtf8(shortcut));
        const auto parsed = ce::ParseShortcut(ReadFile(u"\\Windows\\Start Menu\\Programs\\" + shortcut));
        ASSERT_TRUE(parsed);
        // Three links are followed: the shortcut's text gives a target, the target file gives an
        // image name, and the device must know an image of that name.
        const auto image = ce::ReadImageName(device().files(), parsed->target);
        ASSERT_TRUE(image);
        EXPECT_TRUE(device().FindImage(*image)) << ce::WideToUtf8(*image);
    }
    EXPECT_EQ(ReadFile(u"\\Program Files\\Travona\\Taskwarden.exe"), "TRAVONA-IMAGE taskwarden\r\n");
    // No parameters are passed here, so whatever picks the Calendar view has to come from the
    // shortcut.
    ASSERT_TRUE(Execute(u"\\Windows\\Start Menu\\Programs\\Calendar.lnk", u""));
    Idle();
    EXPECT_EQ(Foreground()->title, u"Calendar");
}

} // namespace
} // namespace travona::testing
