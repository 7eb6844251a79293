/*
 * Walks the Start menu's Programs folder and the Control Panel libraries, and reports each find to
 * a callback while the walk is still going on. The two Load functions are such callbacks: they
 * turn each entry into a grid item with a label, a target and an icon scaled to the skin, and
 * append it to the caller's vector. Nothing is kept between calls. An applet's icon must be turned
 * into an image inside the callback, since its library is unloaded before the next one is opened.
 */
#include "tasks/LauncherContent.h"

#include "tasks/AppletTarget.h"
#include "tasks/DisplayName.h"
#include "tasks/FileSearch.h"
#include "tasks/ItemIcons.h"

#include "platform/shell/ControlPanel.h"
#include "platform/shell/ShellFolders.h"
#include "platform/user/Module.h"

#include <array>

namespace taskwarden {

namespace {

constexpr int kIconUnits = 32;
constexpr const char16_t* kAppletPattern = u"\\Windows\\*.cpl";
constexpr std::u16string_view kShortcutExtension = u".lnk";

// Changes A to Z only and leaves other letters alone, which is enough to compare with the ASCII
// extension.
std::u16string Lower(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

// "&" would underline the next letter in a label; the applet's own name is kept in its target.
std::u16string EscapeAmpersands(std::u16string_view name) {
    std::u16string escaped;
    for (char16_t c : name) {
        escaped += c;
        if (c == u'&')
            escaped += u'&';
    }
    return escaped;
}

void WalkFolder(const std::u16string& folder, StartMenuDepth depth, const std::function<void(const StartMenuEntry&)>& take) {
    FileSearch search(folder + u"\\*");
    for (bool more = search.found_any(); more; more = search.Next()) {
        const std::u16string name = search.data().cFileName;
        const std::u16string path = folder + u'\\' + name;
        if (search.data().dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY) {
            // Every folder lists itself and its parent under these names. Walking "." would
            // recurse without end, and a one-level scan would report both as folders.
            if (name == u"." || name == u"..")
                continue;
            if (depth == StartMenuDepth::Recursive)
                WalkFolder(path, depth, take);
            else
                take({path, name, EntryKind::Folder});
        } else if (Lower(path).find(kShortcutExtension) != std::u16string::npos) {
            take({path, name, EntryKind::Shortcut});
        }
    }
}

// A loaded library that is freed with its scope; CPL_EXIT is never sent, as the Control Panel's own
// listing does not send it either.
class AppletLibrary {
public:
    // A library that fails to load and one without the entry point both leave m_entry null, so the
    // scan needs a single test for either.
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
    ce::APPLET_PROC entry() const { return m_entry; }

private:
    ce::HMODULE m_module;
    ce::APPLET_PROC m_entry = nullptr;
};

} // namespace

bool ScanStartMenu(StartMenuDepth depth, const std::function<void(const StartMenuEntry&)>& take) {
    std::array<char16_t, ce::MAX_PATH> folder{};
    if (!ce::SHGetSpecialFolderPath(ce::HWND{}, folder.data(), ce::CSIDL_PROGRAMS, ce::TRUE))
        return false;
    // Guarantees a terminator within the buffer before it is read as a string.
    folder.back() = u'\0';
    WalkFolder(folder.data(), depth, take);
    return true;
}

AppletScan ScanControlPanel(ce::HWND parent, const std::function<void(const AppletEntry&)>& take) {
    FileSearch search(kAppletPattern);
    if (!search.found_any())
        return AppletScan::NoLibraries;
    do {
        const std::u16string library = search.data().cFileName;
        const AppletLibrary loaded(library);
        const ce::APPLET_PROC entry = loaded.entry();
        // In a do-while loop, continue goes to the condition, so search.Next() still runs and the
        // scan moves on to the next library.
        if (!entry)
            continue;
        // A library that refuses to start ends the scan: the Control Panel itself stops there too.
        if (entry(parent, ce::CPL_INIT, 0, 0) == 0)
            return AppletScan::Scanned;
        // The count may be asked for only after CPL_INIT has succeeded, and each applet is then
        // queried by an index below it.
        const ce::LONG count = entry(parent, ce::CPL_GETCOUNT, 0, 0);
        // Starts empty for each library, so equal names in two libraries are both reported. Only
        // neighbours are compared: A, A, B, A reports the indexes 0, 2 and 3.
        std::u16string previous;
        for (ce::LONG i = 0; i < count; ++i) {
            ce::NEWCPLINFO info;
            entry(parent, ce::CPL_NEWINQUIRE, i, reinterpret_cast<ce::LPARAM>(&info));
            info.szName[std::size(info.szName) - 1] = u'\0';
            const std::u16string name = info.szName;
            if (name.empty() || name == previous) {
                // The icon is ours to free, used or not.
                if (info.hIcon)
                    ce::DestroyIcon(info.hIcon);
                continue;
            }
            // Passes the library's own index i, not a running count of reported applets, because
            // the target must still name the right applet after skipped ones.
            take({name, static_cast<int>(i), library, info.hIcon});
            previous = name;
        }
    } while (search.Next());
    return AppletScan::Scanned;
}

void LoadProgramItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HDC screen) {
    const int size = skin.S(kIconUnits);
    // The result is not needed: without a Programs folder the callback never runs and `items`
    // stays as it was.
    ScanStartMenu(StartMenuDepth::OneLevel, [&](const StartMenuEntry& entry) {
        GridItem item;
        item.name = entry.kind == EntryKind::Folder ? entry.name : DisplayName(entry.path);
        item.kind = entry.kind == EntryKind::Folder ? ItemKind::Folder : ItemKind::Program;
        item.target = entry.path;
        item.icon = IconImage(ResolveItemIcon(entry.path, ShellIcon::Large), size, size, screen);
        items.push_back(std::move(item));
    });
}

void LoadControlPanelItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HWND parent, ce::HDC screen) {
    const int size = skin.S(kIconUnits);
    ScanControlPanel(parent, [&](const AppletEntry& applet) {
        GridItem item;
        // The label for "A&B" becomes "A&&B", while the target below is built from the unescaped
        // name.
        item.name = EscapeAmpersands(applet.name);
        item.target = AppletTarget{applet.name, applet.index, applet.library}.Format();
        item.kind = ItemKind::Applet;
        item.typeCode = 1;
        item.icon = IconImage(applet.icon, size, size, screen);
        items.push_back(std::move(item));
    });
}

} // namespace taskwarden
