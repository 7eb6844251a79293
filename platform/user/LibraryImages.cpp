/*
 * Keeps a per-device table of named library images with a count of loads per process, and answers
 * load, free and lookup calls from it. A load turns a file path into an image name through
 * ReadImageName, then finds the registered entry and returns its handle. Later calls bring that
 * handle back and succeed only while the calling process still has a load of it. One mutex in the
 * registry guards both the table and the counts.
 */
#include "platform/user/LibraryImages.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/ImageFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace ce {

namespace {

// Library module handles lie apart from process instances (process ids) and from coredll's.
constexpr std::uint32_t kFirstLibraryHandle = 0x7D000000u;
constexpr std::uint32_t kLibraryHandleStep = 0x00010000u;
constexpr std::u16string_view kSystemFolder = u"\\Windows\\";

// The device's library images and who has loaded which. A library stays registered for the device's
// life, so a handle always names the same image.
class LibraryRegistry final : public DeviceService {
public:
    explicit LibraryRegistry(Device& device) {
        // A process that ends without freeing its libraries would otherwise leave its counts
        // behind under its id.
        device.AddProcessExitHook([this](Process& process) {
            std::lock_guard guard(m_lock);
            std::erase_if(m_loads, [&](const auto& load) { return load.first.first == process.id(); });
        });
    }

    void Register(std::u16string name, LibraryImage image) {
        std::lock_guard guard(m_lock);
        // Registering a known name again swaps the image in place and keeps the handle, so loads
        // already counted reach the new image.
        for (auto& library : m_libraries)
            if (library.name == name) {
                library.image = image;
                return;
            }
        // Handles follow the position in the table: the third library, added when the size is 2,
        // gets 0x7D020000. No entry is ever removed, so a handle is not given out twice.
        const auto handle = HMODULE{kFirstLibraryHandle + kLibraryHandleStep * static_cast<std::uint32_t>(m_libraries.size())};
        m_libraries.push_back(Library{std::move(name), image, handle});
    }

    HMODULE Load(DWORD process, const std::u16string& imageName) {
        std::lock_guard guard(m_lock);
        for (const auto& library : m_libraries)
            if (library.name == imageName) {
                // A missing count starts at zero, so the first load makes it 1.
                ++m_loads[{process, library.handle.value}];
                return library.handle;
            }
        return HMODULE{};
    }

    bool Free(DWORD process, HMODULE module) {
        std::lock_guard guard(m_lock);
        auto it = m_loads.find({process, module.value});
        if (it == m_loads.end())
            return false;
        // An entry must go when its count reaches zero, because Loaded tests only whether the
        // entry exists.
        if (--it->second == 0)
            m_loads.erase(it);
        return true;
    }

    std::optional<ResourceTable> ResourcesOf(const std::u16string& imageName) {
        std::lock_guard guard(m_lock);
        for (const auto& library : m_libraries)
            if (library.name == imageName)
                return library.image.resources;
        return std::nullopt;
    }

    // The image behind a handle that `process` has loaded.
    const LibraryImage* Loaded(DWORD process, HMODULE module) {
        std::lock_guard guard(m_lock);
        // Being registered is not enough: a handle that only another process has loaded gives null
        // here.
        if (!m_loads.count({process, module.value}))
            return nullptr;
        for (const auto& library : m_libraries)
            if (library.handle == module)
                return &library.image;
        return nullptr;
    }

private:
    struct Library {
        std::u16string name;
        LibraryImage image;
        HMODULE handle;
    };
    std::mutex m_lock;
    // A deque, so the images that Loaded hands out stay where they are when more are registered.
    std::deque<Library> m_libraries;
    std::map<std::pair<DWORD, std::uint32_t>, int> m_loads;
};

std::u16string FolderOf(const std::u16string& path) {
    // The folder keeps its closing backslash so a file name can be appended: "\Apps\a.exe" gives
    // "\Apps\", and a path without a backslash gives the root.
    const auto slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string(u"\\") : path.substr(0, slash + 1);
}

} // namespace

void RegisterLibraryImage(Device& device, const std::u16string& imageName, LibraryImage image) {
    device.service<LibraryRegistry>().Register(FoldedCopy(imageName), image);
}

const LibraryImage* FindLoadedLibrary(HMODULE module) {
    if (!module || module.value < kFirstLibraryHandle)
        return nullptr;
    return CurrentDevice().service<LibraryRegistry>().Loaded(CurrentProcess().id(), module);
}

std::optional<ResourceTable> LibraryResourcesOfImage(const std::u16string& imageName) {
    return CurrentDevice().service<LibraryRegistry>().ResourcesOf(FoldedCopy(imageName));
}

HMODULE LoadLibraryImage(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HMODULE{};
    }
    Device& device = CurrentDevice();
    const std::u16string given(name);
    std::vector<std::u16string> candidates;
    // Either kind of slash makes the name a path, which is then the only candidate.
    if (given.find_first_of(u"\\/") != std::u16string::npos) {
        candidates.push_back(given);
    } else {
        // The loader looks in the program's own folder first, then in the system folder.
        candidates.push_back(FolderOf(CurrentProcess().exe_path()) + given);
        candidates.push_back(std::u16string(kSystemFolder) + given);
    }
    for (const auto& path : candidates) {
        const auto image = ReadImageName(device.files(), path);
        // A candidate that yields no image name passes the search on. The first that yields one
        // ends it, even when no library is registered under that name, so the system folder is not
        // tried after that.
        if (!image)
            continue;
        if (HMODULE module = device.service<LibraryRegistry>().Load(CurrentProcess().id(), *image))
            return module;
        SetLastError(ERROR_BAD_EXE_FORMAT); // an image file naming no library
        return HMODULE{};
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return HMODULE{};
}

BOOL FreeLibraryImage(HMODULE module) {
    if (CurrentDevice().service<LibraryRegistry>().Free(CurrentProcess().id(), module))
        return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

FARPROC LibraryImageProcAddress(HMODULE module, LPCWSTR name) {
    const LibraryImage* image = FindLoadedLibrary(module);
    // A handle this process has not loaded and a null name report the same error.
    if (!image || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Entry names are compared exactly, case included.
    for (const auto& entry : image->exports)
        if (entry.name == std::u16string_view(name))
            return entry.address;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

} // namespace ce
