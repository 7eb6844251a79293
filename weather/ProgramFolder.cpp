/*
 * Cuts the executable's path after its last backslash, so \Apps\Skyfetch.exe gives \Apps\, and a
 * path without a backslash gives an empty folder.
 */
#include "weather/ProgramFolder.h"

#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"

namespace skyfetch {

std::u16string ProgramFolder() {
    char16_t path[ce::MAX_PATH] = {};
    const ce::DWORD length = ce::GetModuleFileName(ce::HMODULE{}, path, ce::MAX_PATH);
    std::u16string folder(path, length);
    const std::size_t slash = folder.rfind(u'\\');
    folder.resize(slash == std::u16string::npos ? 0 : slash + 1);
    return folder;
}

} // namespace skyfetch
