/*
 * Reports the image path of a running process and finds the file that a program name stands for,
 * both as device paths.
 */
#include "platform/kernel/ProcessModule.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>

namespace ce {

namespace {
constexpr std::u16string_view kSystemFolder = u"\\Windows\\";
}

DWORD GetModuleFileName(HANDLE process, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto target = ProcessOfHandle(process);
    if (!target) {
        buffer[0] = 0;
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::u16string& path = target->exe_path();
    // One place is kept for the terminator, and size is at least 1 here, so size - 1 cannot wrap.
    // A 12-character path with size 8 copies 7, sets the error and returns 7.
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::copy_n(path.begin(), n, buffer);
    buffer[n] = 0;
    if (path.size() >= size)
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return n;
}

std::u16string ResolveProgramPath(const std::u16string& name) {
    if (name.empty())
        return {};
    const FileSystem& files = CurrentDevice().files();
    auto isFile = [&](const std::u16string& path) {
        DWORD attributes = 0;
        return files.Attributes(path, attributes) == ERROR_SUCCESS && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    // A name with a separator must match a file exactly; no ".exe" is tried.
    if (name.find_first_of(u"\\/") != std::u16string::npos)
        return isFile(name) ? name : std::u16string();
    // A bare name is a program of the system folder; the phone adds ".exe" when it names no extension.
    std::u16string path = std::u16string(kSystemFolder) + name;
    if (isFile(path))
        return path;
    // Any dot counts as an extension, so "a.b" is not tried as "a.b.exe".
    if (name.find(u'.') == std::u16string::npos && isFile(path + u".exe"))
        return path + u".exe";
    return {};
}

} // namespace ce
