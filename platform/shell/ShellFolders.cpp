/*
 * Maps CSIDL numbers to fixed device paths and checks that the folder is there, making it on
 * request. SHGetSpecialFolderPath looks the number up in a constant table, and MakeFolders
 * supplies a missing folder along with its parents. The caller's buffer is written only on
 * success.
 */
#include "platform/shell/ShellFolders.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ce {

namespace {

struct SpecialFolder {
    int csidl;
    std::u16string_view path;
};

constexpr std::array kFolders = {
    SpecialFolder{CSIDL_DESKTOP, u"\\Windows\\Desktop"},
    SpecialFolder{CSIDL_PROGRAMS, u"\\Windows\\Start Menu\\Programs"},
    SpecialFolder{CSIDL_PERSONAL, u"\\My Documents"},
    SpecialFolder{CSIDL_STARTUP, u"\\Windows\\StartUp"},
    SpecialFolder{CSIDL_STARTMENU, u"\\Windows\\Start Menu"},
    SpecialFolder{CSIDL_WINDOWS, u"\\Windows"},
    SpecialFolder{CSIDL_PROGRAM_FILES, u"\\Program Files"},
};

// Makes each missing folder of the path, from the root down.
bool MakeFolders(std::u16string_view path) {
    // The search starts at 1 to pass over the leading separator. "\Windows\Start Menu\Programs" is
    // handled as "\Windows", "\Windows\Start Menu", then the whole path, where the search finds no
    // further separator and the loop ends.
    for (std::size_t slash = path.find(u'\\', 1);; slash = path.find(u'\\', slash + 1)) {
        const std::u16string part(path.substr(0, slash));
        const DWORD attributes = GetFileAttributes(part.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            if (!CreateDirectory(part.c_str(), nullptr))
                return false;
        } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // A file standing where a folder is needed cannot be replaced, so the whole call
            // fails.
            return false;
        }
        if (slash == std::u16string_view::npos)
            return true;
    }
}

} // namespace

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int csidl, BOOL create) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto it = std::find_if(kFolders.begin(), kFolders.end(), [csidl](const auto& f) { return f.csidl == csidl; });
    if (it == kFolders.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string folder(it->path);
    const DWORD attributes = GetFileAttributes(folder.c_str());
    // A file of the same name does not count as the folder.
    const bool present = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!present && !(create && MakeFolders(folder))) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // The buffer's size is not known here; the longest path in the table needs 29 characters with
    // its terminator.
    std::copy(folder.begin(), folder.end(), path);
    path[folder.size()] = 0;
    return TRUE;
}

} // namespace ce
