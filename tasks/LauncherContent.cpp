#include "tasks/LauncherContent.h"

#include "tasks/AppletTarget.h"
#include "tasks/DisplayName.h"
#include "tasks/ItemIcons.h"

#include "platform/kernel/FileApi.h"
#include "platform/shell/ControlPanel.h"
#include "platform/shell/ShellFolders.h"
#include "platform/user/Module.h"

#include <algorithm>
#include <array>

namespace taskwarden {

namespace {

constexpr int kIconUnits = 32;
constexpr const char16_t* kAppletPattern = u"\\Windows\\*.cpl";
constexpr std::u16string_view kShortcutExtension = u".lnk";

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

// Finding files, closed with its scope.
class FileSearch {
public:
    explicit FileSearch(const std::u16string& pattern) : m_find(ce::FindFirstFile(pattern.c_str(), &m_data)) {}
    ~FileSearch() {
        if (found_any())
            ce::FindClose(m_find);
    }
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;
    bool found_any() const { return m_find != ce::INVALID_HANDLE_VALUE && static_cast<bool>(m_find); }
    const ce::WIN32_FIND_DATA& data() const { return m_data; }
    bool Next() { return ce::FindNextFile(m_find, &m_data) != ce::FALSE; }

private:
    ce::WIN32_FIND_DATA m_data{};
    ce::HANDLE m_find;
};

} // namespace

void LoadProgramItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HDC screen) {
    std::array<char16_t, 260> folder{};
    if (!ce::SHGetSpecialFolderPath(ce::HWND{}, folder.data(), ce::CSIDL_PROGRAMS, ce::TRUE))
        return;
    const std::u16string base = folder.data();
    FileSearch search(base + u"\\*");
    if (!search.found_any())
        return;
    const int size = skin.S(kIconUnits);
    do {
        const std::u16string name = search.data().cFileName;
        const std::u16string path = base + u'\\' + name;
        GridItem item;
        if (search.data().dwFileAttributes & ce::FILE_ATTRIBUTE_DIRECTORY) {
            if (name == u"." || name == u"..")
                continue;
            item.name = name;
            item.kind = ItemKind::Folder;
        } else if (Lower(path).find(kShortcutExtension) != std::u16string::npos) {
            item.name = DisplayName(path);
            item.kind = ItemKind::Program;
        } else {
            continue;
        }
        item.target = path;
        item.icon = IconImage(ResolveItemIcon(path, ShellIcon::Large), size, size, screen);
        items.push_back(std::move(item));
    } while (search.Next());
}

void LoadControlPanelItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HWND parent, ce::HDC screen) {
    FileSearch search(kAppletPattern);
    if (!search.found_any())
        return;
    const int size = skin.S(kIconUnits);
    do {
        const std::u16string library = search.data().cFileName;
        const ce::HMODULE module = ce::LoadLibrary(library.c_str());
        if (!module)
            continue;
        const auto entry = reinterpret_cast<ce::APPLET_PROC>(ce::GetProcAddress(module, ce::kAppletEntryName));
        if (!entry) {
            ce::FreeLibrary(module);
            continue;
        }
        // A library that refuses to start ends the scan: the Control Panel itself stops there too.
        if (entry(parent, ce::CPL_INIT, 0, 0) == 0) {
            ce::FreeLibrary(module);
            return;
        }
        const ce::LONG count = entry(parent, ce::CPL_GETCOUNT, 0, 0);
        std::u16string previous;
        for (ce::LONG i = 0; i < count; ++i) {
            ce::NEWCPLINFO info;
            entry(parent, ce::CPL_NEWINQUIRE, i, reinterpret_cast<ce::LPARAM>(&info));
            info.szName[std::size(info.szName) - 1] = u'\0';
            const std::u16string name = info.szName;
            if (name.empty() || name == previous)
                continue;
            GridItem item;
            item.name = EscapeAmpersands(name);
            item.target = AppletTarget{name, static_cast<int>(i), library}.Format();
            item.kind = ItemKind::Applet;
            item.typeCode = 1;
            item.icon = IconImage(info.hIcon, size, size, screen);
            items.push_back(std::move(item));
            previous = name;
        }
        ce::FreeLibrary(module);
    } while (search.Next());
}

} // namespace taskwarden
