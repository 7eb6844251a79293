// What the buttons and items start, and with what: the phone's programs through the shell, folders in
// File Explorer, the contact store's parts, the sibling programs, and Control Panel applets.

#include "tests/tasks/TaskFixture.h"

#include "device/stock/MessagingProgram.h"
#include "device/stock/StartRecord.h"
#include "tasks/TaskwardenIds.h"

#include "platform/user/User.h"

#include <filesystem>
#include <functional>

namespace taskwarden::testing {
namespace {

constexpr const char16_t* kHomeFile = u"\\Program Files\\Travona\\TaskHomeApp.dat";

class TaskLaunch : public TaskFixture {
protected:
    std::optional<std::u16string> CommandLine(const std::u16string& program) {
        const std::u16string key =
            program == u"tmail" ? travona::stock::kMessagingRecordKey : travona::stock::StartRecordKey(program);
        return RegString(ce::HKEY_CURRENT_USER, key, travona::stock::kRecordCommandLineValue);
    }
    void TapCell(int cell) { Tap(Cell(cell).x, Cell(cell).y); }
};

TEST_F(TaskLaunch, ButtonsAndItemsStartTheirTargets) {
    // After the defaults: a folder and a Control Panel applet as home applications.
    WriteFile(kHomeFile, "Docs\x03\\My Documents\x03" "0\r\n"
                         "Sounds\x03Sounds & Notifications\x08" "0\x08sounds.cpl\x03" "1\r\n"
                         "Broken\x03Sounds\x08sounds.cpl\x03" "1\r\n"
                         "Contacts\x03" "Contact\x03" "2\r\n"
                         "Calendar\x03" "Calendar\x03" "3\r\n"
                         "Tasks\x03Tasks\x03" "4\r\n"
                         "Notes\x03\\Windows\\Notes.exe\x03" "0\r\n");
    StartTaskwarden();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::u16string program;
        std::u16string commandLine;
    } cases[] = {
        {"Messaging with the phone library", [&] { Tap(BarButton(1).x, BarButton(1).y); }, u"tmail",
         u"-service \"SMS\" -open \"inbox\""},
        {"a folder opens File Explorer on it", [&] { TapCell(1); }, u"fexplore", u"\\My Documents"},
        {"an applet opens the Control Panel", [&] { TapCell(2); }, u"ctlpnl", u"sounds.cpl,0"},
        {"Contacts", [&] { TapCell(4); }, u"poutlook", u"contacts"},
        {"Calendar", [&] { TapCell(5); }, u"poutlook", u"calendar"},
        {"Tasks", [&] { TapCell(6); }, u"poutlook", u"Tasks"},
        {"a program", [&] { TapCell(7); }, u"notes", u""},
    };
    for (const Case& c : cases) {
        // Each started program comes to the front; Taskwarden is brought back for the next tap.
        {
            ce::Device::HostScope scope(device());
            ce::SetForegroundWindow(MainWindow());
        }
        Idle();
        c.act();
        EXPECT_EQ(CommandLine(c.program), c.commandLine) << c.what;
    }
    // A target with one separator names no applet: the Control Panel is not started for it.
    const auto starts = RegDword(ce::HKEY_CURRENT_USER, travona::stock::StartRecordKey(u"ctlpnl"),
                                 travona::stock::kRecordStartsValue);
    {
        ce::Device::HostScope scope(device());
        ce::SetForegroundWindow(MainWindow());
    }
    Idle();
    TapCell(3);
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, travona::stock::StartRecordKey(u"ctlpnl"),
                       travona::stock::kRecordStartsValue),
              starts);
}

TEST_F(TaskLaunch, TheTasksSetStartsTheSiblingPrograms) {
    StartTaskwarden();
    Tap(Cell(0).x, Cell(0).y);
    for (const auto& [button, program] : {std::pair{0, u"procwatch"}, std::pair{1, u"snapgrab"}}) {
        {
            ce::Device::HostScope scope(device());
            ce::SetForegroundWindow(MainWindow());
        }
        Idle();
        Tap(BarButton(button).x, BarButton(button).y);
        EXPECT_EQ(CommandLine(program), u"") << button;
    }
}

TEST_F(TaskLaunch, WithoutThePhoneLibraryMessagingOpensPlain) {
    std::filesystem::remove(HostPath(u"\\Windows\\phone.dll"));
    StartTaskwarden();
    Tap(BarButton(1).x, BarButton(1).y);
    EXPECT_EQ(CommandLine(u"tmail"), u"");
}

TEST_F(TaskLaunch, TheSettingsViewListsEachAppletOnceByItsName) {
    StartTaskwarden();
    Tap(BarButton(3).x, BarButton(3).y);
    // Owner Information, Power, Sounds & Notifications, Connections (reported twice), Network Cards,
    // About (after an applet without a name).
    EXPECT_EQ(Tiles(IDC_SETTINGS_VIEW), 6);
    // The first library found is about.cpl, whose first applet has no name: the first item is its
    // second applet, and keeps its index.
    Tap(Cell(0).x, Cell(0).y);
    EXPECT_EQ(CommandLine(u"ctlpnl"), u"about.cpl,1");
}

} // namespace
} // namespace taskwarden::testing
