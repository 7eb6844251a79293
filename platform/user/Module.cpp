#include "platform/user/Module.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/LibraryImages.h"
#include "platform/user/WindowLock.h"

#include <string_view>

namespace ce {

namespace {
constexpr HMODULE kCoreDll{0x7C000001u};
}

HMODULE LoadLibrary(LPCWSTR name) {
    if (name && FileSystem::NamesEqual(name, u"coredll.dll"))
        return kCoreDll;
    return LoadLibraryImage(name);
}

HMODULE LoadLibraryEx(LPCWSTR name, HANDLE file, DWORD flags) {
    if (file || (flags & ~(DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HMODULE{};
    }
    return LoadLibrary(name);
}

BOOL FreeLibrary(HMODULE module) { return module == kCoreDll ? TRUE : FreeLibraryImage(module); }

FARPROC GetProcAddress(HMODULE module, LPCWSTR name) {
    if (module != kCoreDll)
        return LibraryImageProcAddress(module, name);
    if (!name)
        return nullptr;
    if (std::u16string_view(name) == u"UnregisterFunc1")
        return reinterpret_cast<FARPROC>(&UnregisterFunc1);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL UnregisterFunc1(UINT modifiers, UINT virtualKey) {
    WindowLock lock;
    const auto holds = [&](const WindowState::HotKey& k) {
        return !k.yields && k.key == virtualKey && (k.modifiers & ~MOD_KEYUP) == (modifiers & ~MOD_KEYUP);
    };
    // The shell's holds are not in the way of any hot key once freed, so they stay beneath: the key
    // is the shell's again once the program that freed it lets it go.
    for (WindowState::HotKey& k : lock->hot_keys)
        if (holds(k) && k.yields_when_freed)
            k.yields = true;
    std::erase_if(lock->hot_keys, holds);
    return TRUE;
}

} // namespace ce
