#pragma once
// Libraries beyond "coredll.dll": a ".dll" or ".cpl" in the device file system is an image file,
// "TRAVONA-IMAGE <name>", naming a library image that the device was given here, as executables name
// program images. A library image has named entry points and resources (icons, say).
//
// LoadLibrary takes a device path as it is; a bare file name is looked for in the calling program's
// folder, then in "\Windows". Each load of one library by one process counts; FreeLibrary undoes one,
// and a process's loads end with it. The module handle is the library's own, the same in every process.

#include "platform/kernel/Types.h"
#include "platform/user/Module.h"
#include "platform/user/Resources.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ce {

class Device;

struct LibraryExport {
    std::u16string_view name;
    FARPROC address = nullptr;
};

struct LibraryImage {
    std::span<const LibraryExport> exports = {};
    ResourceTable resources = {};
};

// Registers the library image `imageName`. The spans must outlive the device (constant data does).
void RegisterLibraryImage(Device& device, const std::u16string& imageName, LibraryImage image);

// The registered library behind a module handle, for the resource lookup. Null when it is none.
const LibraryImage* FindLoadedLibrary(HMODULE module);
// The resources of a registered library image by its name, loaded or not (for the shell's icons).
std::optional<ResourceTable> LibraryResourcesOfImage(const std::u16string& imageName);

// What LoadLibrary, FreeLibrary and GetProcAddress do for library images (Module.cpp hands them
// everything but coredll).
HMODULE LoadLibraryImage(LPCWSTR name);
BOOL FreeLibraryImage(HMODULE module);
FARPROC LibraryImageProcAddress(HMODULE module, LPCWSTR name);

} // namespace ce
