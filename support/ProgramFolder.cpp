/*
 * Asks the system for the running module's path and cuts it after the last backslash, so that file
 * names can be appended directly.
 */
#include "support/ProgramFolder.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <array>

namespace support {

namespace {

constexpr std::size_t kModuleNameChars = 256;

} // namespace

std::u16string FolderOf(std::u16string_view path) {
    const auto slash = path.rfind(u'\\');
    if (slash == std::u16string_view::npos)
        return {};
    return std::u16string(path.substr(0, slash + 1));
}

std::u16string ProgramFolder() {
    std::array<char16_t, kModuleNameChars> name{};
    const ce::DWORD length =
        ce::GetModuleFileName(ce::HMODULE{}, name.data(), static_cast<ce::DWORD>(name.size()));
    // The reported length is capped at the buffer's size, so the view cannot reach past the array.
    return FolderOf(std::u16string_view(name.data(), std::min<std::size_t>(length, name.size())));
}

} // namespace support
