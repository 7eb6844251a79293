// Library images: LoadLibrary by name and path, entry points, library icons, the phone's Control
// Panel libraries through their "CPlApplet" entry, and the Control Panel program opening an applet.

#include "device/stock/LauncherPrograms.h"
#include "device/stock/StartRecord.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/shell/ControlPanel.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/LibraryImages.h"
#include "platform/user/Module.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <array>

namespace travona::testing {
namespace {

// A library that refuses to start its applets.
ce::LONG RefusingApplet(ce::HWND, ce::UINT message, ce::LPARAM, ce::LPARAM) { return message == ce::CPL_INIT ? 0 : 1; }
// The entry is stored as a plain FARPROC and cast back to APPLET_PROC before it is called, so the
// function's signature has to match that type. Beyond CPL_INIT it answers 1, so a caller that
// ignored the refusal would count one applet.
const std::array kRefusingExports = {
    ce::LibraryExport{ce::kAppletEntryName, reinterpret_cast<ce::FARPROC>(&RefusingApplet)}};

// Registering "refuser" makes its code known to the device by name. The tests that need it as a
// Control Panel library also install a file, bad.cpl, that names it.
class LibraryTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        ce::RegisterLibraryImage(device, u"refuser", ce::LibraryImage{kRefusingExports});
    }

    // The size is read from the icon's colour bitmap. An icon that cannot be read gives an empty
    // size, which matches none of the expected ones.
    ce::SIZE IconSize(ce::HICON icon) {
        ce::ICONINFO info;
        if (!ce::GetIconInfo(icon, &info))
            return {};
        ce::BITMAP bitmap{};
        ce::GetObject(info.hbmColor, sizeof bitmap, &bitmap);
        // GetIconInfo makes both bitmaps for its caller, who has to delete them; the icon itself
        // stays with whoever loaded it.
        ce::DeleteObject(info.hbmColor);
        ce::DeleteObject(info.hbmMask);
        return ce::SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }

    std::optional<std::u16string> Recorded(const std::u16string& program) {
        return RegString(ce::HKEY_CURRENT_USER, stock::StartRecordKey(program), stock::kRecordCommandLineValue);
    }
};

// The error is compared for names that must not load; the 0 in the other rows is not looked at.
struct LoadCase {
    const char16_t* name;
    bool loads;
    ce::DWORD error;
};

TEST_F(LibraryTest, LoadLibraryFindsLibraryImagesByNameAndPath) {
    // Letter case does not matter, in the name or in the path. A path is taken at its word:
    // phone.dll loads from \Windows, yet asking for it in \Program Files fails with 126 and is not
    // answered from elsewhere.
    const std::array cases = {
        LoadCase{u"phone.dll", true, 0},
        LoadCase{u"PHONE.DLL", true, 0},
        LoadCase{u"\\Windows\\phone.dll", true, 0},
        LoadCase{u"\\windows\\outres.dll", true, 0},
        LoadCase{u"cplmain.cpl", true, 0},
        LoadCase{u"missing.dll", false, 126},
        LoadCase{u"\\Program Files\\phone.dll", false, 126},
        LoadCase{u"\\Windows\\iexplore.exe", false, 193}, // an image file, but of a program
        LoadCase{u"", false, ce::ERROR_INVALID_PARAMETER},
    };
    ce::Device::HostScope scope(device());
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::WideToUtf8(c.name));
        // Cleared for each case, so that an error left by the one before cannot pass for this
        // one's.
        ce::SetLastError(0);
        const ce::HMODULE module = ce::LoadLibrary(c.name);
        EXPECT_EQ(static_cast<bool>(module), c.loads);
        // This branches on what happened and not on what was expected, so a library that loads
        // against expectation is still freed before the next case.
        if (module)
            EXPECT_TRUE(ce::FreeLibrary(module));
        else
            EXPECT_EQ(ce::GetLastError(), c.error);
    }
}

TEST_F(LibraryTest, APhoneWithoutPhoneDllCannotLoadIt) {
    // The file is deleted on the host before the device is entered, so the load can fail only if
    // LoadLibrary looks at the phone's files when it is called.
    std::filesystem::remove(HostPath(u"\\Windows\\phone.dll"));
    ce::Device::HostScope scope(device());
    EXPECT_FALSE(ce::LoadLibrary(u"phone.dll"));
    EXPECT_EQ(ce::GetLastError(), 126u);
}

TEST_F(LibraryTest, EntryPointsNeedALoadedLibrary) {
    ce::Device::HostScope scope(device());
    // Two loads, by name and by path in other letters, hold the library twice. The first
    // FreeLibrary leaves one hold and the entry can still be found; the second leaves none, after
    // which the same handle finds nothing and a third free is refused.
    const ce::HMODULE first = ce::LoadLibrary(u"cplmain.cpl");
    const ce::HMODULE second = ce::LoadLibrary(u"\\Windows\\CPLMAIN.CPL");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second) << "one library, one handle";
    EXPECT_TRUE(ce::GetProcAddress(first, ce::kAppletEntryName));
    EXPECT_FALSE(ce::GetProcAddress(first, u"cplapplet")) << "entry names are exact";
    EXPECT_TRUE(ce::FreeLibrary(first));
    EXPECT_TRUE(ce::GetProcAddress(first, ce::kAppletEntryName)) << "one load is still held";
    EXPECT_TRUE(ce::FreeLibrary(second));
    EXPECT_FALSE(ce::GetProcAddress(first, ce::kAppletEntryName));
    EXPECT_FALSE(ce::FreeLibrary(first));
}

TEST_F(LibraryTest, OutresHoldsTheContactStoresIcons) {
    ce::Device::HostScope scope(device());
    const ce::HMODULE outres = ce::LoadLibrary(u"\\windows\\outres.dll");
    ASSERT_TRUE(outres);
    for (ce::WORD id : {10000, 10001, 10002}) {
        SCOPED_TRACE(id);
        // LoadIcon takes no size and must give 32 by 32, while LoadImage below must give the 16 by
        // 16 it asks for. Each call hands out an icon of its own to destroy.
        const ce::HICON icon = ce::LoadIcon(outres, ce::MAKEINTRESOURCE(id));
        ASSERT_TRUE(icon);
        EXPECT_EQ(IconSize(icon), (ce::SIZE{32, 32}));
        ce::DestroyIcon(icon);
        const ce::HICON small = ce::LoadImage(outres, ce::MAKEINTRESOURCE(id), ce::IMAGE_ICON, 16, 16, 0);
        EXPECT_EQ(IconSize(small), (ce::SIZE{16, 16}));
        ce::DestroyIcon(small);
    }
    // The id just past the three gives no icon, so an unknown id is not answered with a
    // substitute.
    EXPECT_FALSE(ce::LoadIcon(outres, ce::MAKEINTRESOURCE(10003)));
    ce::FreeLibrary(outres);
    EXPECT_FALSE(ce::LoadIcon(outres, ce::MAKEINTRESOURCE(10000))) << "a freed library's icons are gone";
}

// What a caller of the Control Panel libraries sees, request by request.
std::vector<std::string> ListApplets() {
    // Needs a HostScope held by the caller, as both tests do. Each library is loaded, asked for
    // CPL_INIT, then for its count, then once for each applet, and freed at the end; every outcome
    // becomes one line of text, in the order the search gives the files.
    std::vector<std::string> found;
    ce::WIN32_FIND_DATA data;
    const ce::HANDLE find = ce::FindFirstFile(u"\\Windows\\*.cpl", &data);
    if (find == ce::INVALID_HANDLE_VALUE)
        return found;
    do {
        // The search gives a bare file name such as "about.cpl", so the library is found here by
        // name and not by path.
        const ce::HMODULE library = ce::LoadLibrary(data.cFileName);
        const auto entry = reinterpret_cast<ce::APPLET_PROC>(ce::GetProcAddress(library, ce::kAppletEntryName));
        if (!entry) {
            found.push_back(ce::WideToUtf8(data.cFileName) + " has no entry");
            continue;
        }
        // A zero answer to CPL_INIT is a refusal: the library is asked for nothing more, not even
        // its count, and is let go.
        if (!entry(ce::HWND{}, ce::CPL_INIT, 0, 0)) {
            found.push_back(ce::WideToUtf8(data.cFileName) + " refuses");
            ce::FreeLibrary(library);
            continue;
        }
        const int count = entry(ce::HWND{}, ce::CPL_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // Zeroed for each applet, so the size printed below is what the library wrote and not
            // a value set by the caller.
            ce::NEWCPLINFO info{};
            // The applet's index travels in the first LPARAM and the address of the structure in
            // the second; the library fills it in before the call returns.
            entry(ce::HWND{}, ce::CPL_NEWINQUIRE, i, reinterpret_cast<ce::LPARAM>(&info));
            // One line reads: about.cpl 1 "About" icon 468. The quotes keep an empty name visible,
            // as with applet 0 of about.cpl.
            found.push_back(ce::WideToUtf8(data.cFileName) + " " + std::to_string(i) + " \"" + ce::WideToUtf8(info.szName) +
                            "\" " + (info.hIcon ? "icon" : "no icon") + " " + std::to_string(info.dwSize));
            // The icon that comes with the answer is the asker's to destroy.
            if (info.hIcon)
                ce::DestroyIcon(info.hIcon);
        }
        ce::FreeLibrary(library);
    } while (ce::FindNextFile(find, &data));
    ce::FindClose(find);
    return found;
}

TEST_F(LibraryTest, ThePhonesAppletsAnswerTheirRequests) {
    // Fixes the layout at compile time, so the 468 at the end of each line below is the full size
    // of the structure.
    static_assert(sizeof(ce::NEWCPLINFO) == 468);
    ce::Device::HostScope scope(device());
    // The whole list is compared, so an extra library, a missing applet or another order fails as
    // well.
    EXPECT_EQ(ListApplets(), (std::vector<std::string>{
                                 "about.cpl 0 \"\" icon 468",
                                 "about.cpl 1 \"About\" icon 468",
                                 "connect.cpl 0 \"Connections\" icon 468",
                                 "connect.cpl 1 \"Connections\" icon 468",
                                 "connect.cpl 2 \"Network Cards\" icon 468",
                                 "cplmain.cpl 0 \"Owner Information\" icon 468",
                                 "cplmain.cpl 1 \"Power\" icon 468",
                                 "sounds.cpl 0 \"Sounds & Notifications\" icon 468",
                             }));
}

TEST_F(LibraryTest, ALibraryThatRefusesInitIsSeenAsSuch) {
    InstallImage(u"\\Windows\\bad.cpl", "refuser");
    ce::Device::HostScope scope(device());
    const auto applets = ListApplets();
    // Looks for the one line, as the phone's own libraries are in the list too.
    EXPECT_NE(std::find(applets.begin(), applets.end(), "bad.cpl refuses"), applets.end());
}

// The parameters are a library, a comma and an applet's index counted from 0: "cplmain.cpl,1" is
// the applet that ListApplets prints as cplmain.cpl 1 "Power".
struct AppletCase {
    const char16_t* parameters;
    std::optional<const char16_t*> title; // none: the Control Panel ends without a window
};

TEST_F(LibraryTest, TheControlPanelOpensAnAppletAsATitledWindow) {
    InstallImage(u"\\Windows\\bad.cpl", "refuser");
    // A path and a blank after the comma are accepted. The rows without a title fail each in its
    // own way: cplmain.cpl has applets 0 and 1, so 2 is just past the end and -1 before the start;
    // then come a library that is not there, one that refuses, and a missing index.
    const std::array cases = {
        AppletCase{u"cplmain.cpl,1", u"Power"},
        AppletCase{u"sounds.cpl,0", u"Sounds & Notifications"},
        AppletCase{u"\\Windows\\connect.cpl, 2", u"Network Cards"},
        AppletCase{u"cplmain.cpl,2", std::nullopt},
        AppletCase{u"cplmain.cpl,-1", std::nullopt},
        AppletCase{u"nothing.cpl,0", std::nullopt},
        AppletCase{u"bad.cpl,0", std::nullopt},
        AppletCase{u"cplmain.cpl", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ce::WideToUtf8(c.parameters));
        ce::HANDLE process;
        {
            ce::Device::HostScope scope(device());
            ce::SHELLEXECUTEINFO info;
            // Asks for the process handle to be kept in hProcess; the exit code is read through it
            // later, and the test has to close it.
            info.fMask = ce::SEE_MASK_NOCLOSEPROCESS;
            info.lpVerb = u"open";
            info.lpFile = u"\\Windows\\ctlpnl.exe";
            info.lpParameters = c.parameters;
            info.nShow = ce::SW_SHOWNORMAL;
            ASSERT_TRUE(ce::ShellExecuteEx(&info));
            process = info.hProcess;
        }
        Idle();
        // The command line is recorded even when no applet opens.
        EXPECT_EQ(Recorded(u"ctlpnl"), std::u16string(c.parameters));
        ce::Device::HostScope scope(device());
        ce::DWORD code = 0;
        ce::GetExitCodeProcess(process, &code);
        const ce::HWND window = ce::FindWindow(stock::kControlPanelClass, nullptr);
        if (c.title) {
            ASSERT_TRUE(window);
            char16_t title[64] = {};
            ce::GetWindowText(window, title, 64);
            EXPECT_EQ(std::u16string(title), *c.title);
            // A process that is still running reports STILL_ACTIVE as its exit code, so the open
            // window belongs to a Control Panel that has not ended.
            EXPECT_EQ(code, ce::STILL_ACTIVE);
            // The window is closed before the next case, whose FindWindow goes by class alone and
            // would otherwise find this one.
            ce::SendMessage(window, ce::WM_CLOSE, 0, 0);
        } else {
            EXPECT_FALSE(window);
            EXPECT_EQ(code, 1u);
        }
        ce::CloseHandle(process);
    }
}

} // namespace
} // namespace travona::testing
