/*
 * Runs the Control Panel in one of two ways, chosen by the command line. With nothing on it, Main
 * shows a window listing the applet names that ListApplets gathers from the libraries. With
 * "library,index", ParseRequest splits the text, the library is loaded and asked about that
 * applet, and a window opens in its name. In both paths a library is checked with usable(), then
 * gets CPL_INIT before other messages and CPL_EXIT before it is freed.
 */
#include "device/stock/ControlPanelProgram.h"

#include "device/stock/LauncherPrograms.h"
#include "device/stock/StartRecord.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/FileApi.h"
#include "platform/shell/ControlPanel.h"
#include "platform/user/Module.h"
#include "platform/user/User.h"

#include <limits>

namespace travona::stock {

namespace {

constexpr const char16_t* kRecord = u"ctlpnl";
constexpr const char16_t* kLibraryPattern = u"\\Windows\\*.cpl";
constexpr int kMostApplets = 64; // a library claiming more is not believed

// A loaded applet library, freed when it goes.
class AppletLibrary {
public:
    // A failed load or a missing entry point leaves m_entry null. Call does not test for that, so
    // usable() has to be asked first.
    explicit AppletLibrary(const std::u16string& name) : m_module(ce::LoadLibrary(name.c_str())) {
        if (m_module)
            m_entry = reinterpret_cast<ce::APPLET_PROC>(ce::GetProcAddress(m_module, ce::kAppletEntryName));
    }
    ~AppletLibrary() {
        if (m_module)
            ce::FreeLibrary(m_module);
    }
    AppletLibrary(const AppletLibrary&) = delete;
    AppletLibrary& operator=(const AppletLibrary&) = delete;

    bool usable() const { return m_entry != nullptr; }
    ce::LONG Call(ce::HWND owner, ce::UINT message, ce::LPARAM a = 0, ce::LPARAM b = 0) const {
        return m_entry(owner, message, a, b);
    }

    // The applet's name and data from CPL_NEWINQUIRE; its icon is not kept.
    std::optional<ce::NEWCPLINFO> Inquire(ce::HWND owner, int index) const {
        // Starts zeroed, so an applet that fills in nothing comes back with an empty name and not
        // with garbage.
        ce::NEWCPLINFO info{};
        info.dwSize = sizeof info;
        Call(owner, ce::CPL_NEWINQUIRE, index, reinterpret_cast<ce::LPARAM>(&info));
        // Ends the name even if the library filled the array to its last character.
        info.szName[std::size(info.szName) - 1] = 0;
        // The icon was made for this inquiry, so it would leak if it were not destroyed here.
        // Clearing the handle keeps the returned copy from carrying a dead one.
        if (info.hIcon)
            ce::DestroyIcon(info.hIcon);
        info.hIcon = ce::HICON{};
        return info;
    }

private:
    ce::HMODULE m_module;
    ce::APPLET_PROC m_entry = nullptr;
};

// The open applet: stopped and its library told to exit when the window has closed.
class OpenApplet {
public:
    // Keeps a reference, so the library must outlive this object. Main declares the library first,
    // which makes it go last.
    OpenApplet(const AppletLibrary& library, int index, ce::LONG data) : m_library(library), m_index(index), m_data(data) {}
    ~OpenApplet() {
        m_library.Call(ce::HWND{}, ce::CPL_STOP, m_index, m_data);
        m_library.Call(ce::HWND{}, ce::CPL_EXIT);
    }
    OpenApplet(const OpenApplet&) = delete;
    OpenApplet& operator=(const OpenApplet&) = delete;

private:
    const AppletLibrary& m_library;
    int m_index;
    ce::LONG m_data;
};

// A negative answer becomes 0 and 1000 becomes 64, which bounds the loop over the applets.
int CountOf(const AppletLibrary& library) {
    return std::clamp<int>(library.Call(ce::HWND{}, ce::CPL_GETCOUNT), 0, kMostApplets);
}

} // namespace

std::optional<AppletRequest> ControlPanelProgram::ParseRequest(const std::u16string& commandLine) {
    // Splits at the last comma, so the library's path may contain commas itself. Quotes are
    // trimmed from both halves: "\Windows\cplmain.cpl,1" in quotes gives the library
    // \Windows\cplmain.cpl and index 1.
    const auto comma = commandLine.rfind(u',');
    if (comma == std::u16string::npos)
        return std::nullopt;
    auto trim = [](std::u16string_view s) {
        const auto first = s.find_first_not_of(u" \t\"");
        if (first == std::u16string_view::npos)
            return std::u16string();
        const auto last = s.find_last_not_of(u" \t\"");
        return std::u16string(s.substr(first, last - first + 1));
    };
    AppletRequest request{trim(std::u16string_view(commandLine).substr(0, comma)), 0};
    const std::u16string digits = trim(std::u16string_view(commandLine).substr(comma + 1));
    // Four digits at most keep the index within 9999, so the sum below cannot overflow. A sign is
    // not a digit, so "-1" is refused.
    if (request.library.empty() || digits.empty() || digits.size() > 4)
        return std::nullopt;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        request.index = request.index * 10 + (c - u'0');
    }
    return request;
}

std::vector<std::u16string> ControlPanelProgram::ListApplets() {
    std::vector<std::u16string> names;
    ce::WIN32_FIND_DATA data;
    const ce::HANDLE find = ce::FindFirstFile(kLibraryPattern, &data);
    if (find == ce::INVALID_HANDLE_VALUE)
        return names;
    do {
        AppletLibrary library(data.cFileName);
        // In a do-while loop, continue goes to the condition, so a library that will not load or
        // start is skipped and the search moves on.
        if (!library.usable() || !library.Call(ce::HWND{}, ce::CPL_INIT))
            continue;
        const int count = CountOf(library);
        for (int i = 0; i < count; ++i)
            if (const auto info = library.Inquire(ce::HWND{}, i); info && info->szName[0])
                names.emplace_back(info->szName);
        library.Call(ce::HWND{}, ce::CPL_EXIT);
    } while (ce::FindNextFile(find, &data));
    ce::FindClose(find);
    return names;
}

int ControlPanelProgram::Main(ce::HINSTANCE instance, const std::u16string& commandLine, int) {
    RecordStart(kRecord, commandLine);
    if (commandLine.find_first_not_of(u" \t") == std::u16string::npos) {
        ControlPanelProgram panel(instance, Look{kControlPanelClass, kControlPanelTitle, kControlPanelTitle, ListApplets()});
        if (!panel.Create())
            return 1;
        return panel.Run();
    }
    const auto request = ParseRequest(commandLine);
    if (!request)
        return 1;
    AppletLibrary library(request->library);
    if (!library.usable() || !library.Call(ce::HWND{}, ce::CPL_INIT))
        return 1;
    if (request->index >= CountOf(library)) {
        // No OpenApplet exists yet to send CPL_EXIT, so this return has to do it.
        library.Call(ce::HWND{}, ce::CPL_EXIT);
        return 1;
    }
    const auto info = library.Inquire(ce::HWND{}, request->index);
    const std::u16string name = info ? std::u16string(info->szName) : std::u16string();
    // An applet with an empty name, such as number 0 of about.cpl, gets the panel's own title.
    ControlPanelProgram panel(instance, Look{kControlPanelClass, name.empty() ? kControlPanelTitle : name, name,
                                             {u"Opened with: " + commandLine}});
    // Declared after the panel and the library, so it is destroyed before both. From here on it
    // also ends the applet when Create fails.
    OpenApplet applet(library, request->index, info ? info->lData : 0);
    if (!panel.Create())
        return 1;
    // Sent once the window exists, because its handle is passed as the owner.
    library.Call(panel.window(), ce::CPL_DBLCLK, request->index, info ? info->lData : 0);
    return panel.Run();
}

} // namespace travona::stock
