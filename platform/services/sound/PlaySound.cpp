#include "platform/services/sound/PlaySound.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/sound/SoundPlayer.h"
#include "platform/services/sound/WaveFile.h"
#include "platform/user/User.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace ce {

namespace {

// The phone keeps its own sounds in the system folder, where a bare file name is looked for.
constexpr std::u16string_view kSoundFolder = u"\\Windows\\";
constexpr UINT kDefaultBeep = 0; // the phone's default sound

struct FoundWave {
    std::u16string path;
    WaveInfo info;
};

std::optional<FoundWave> OpenWave(Device& device, std::u16string_view name) {
    std::u16string path(name);
    if (path.find_first_of(u"\\/") == std::u16string::npos)
        path = std::u16string(kSoundFolder) + path;
    const FileSystem& files = device.files();
    const auto host = files.Resolve(path, FileSystem::ResolveMode::MustExist);
    if (!host)
        return std::nullopt;
    DWORD error = ERROR_SUCCESS;
    const FileSystem::OpenedFile file = files.Open(path, FileSystem::OpenRequest{}, error);
    struct stat status {};
    if (!file || ::fstat(file.fd(), &status) != 0)
        return std::nullopt;
    std::vector<std::uint8_t> head(kWaveHeaderBytes);
    const ssize_t read = ::pread(file.fd(), head.data(), head.size(), 0);
    if (read < 0)
        return std::nullopt;
    head.resize(static_cast<std::size_t>(read));
    const auto info = ReadWaveInfo(head, static_cast<std::uint64_t>(status.st_size));
    if (!info)
        return std::nullopt;
    return FoundWave{files.DevicePathOf(*host), *info};
}

BOOL NothingPlayed(DWORD flags) {
    if (!(flags & SND_NODEFAULT))
        MessageBeep(kDefaultBeep);
    return FALSE;
}

} // namespace

BOOL PlaySound(LPCWSTR name, HMODULE, DWORD flags) {
    Device& device = CurrentDevice();
    SoundPlayer& player = device.service<SoundPlayer>();
    if (!name || (flags & SND_PURGE)) {
        player.Stop();
        return TRUE;
    }
    // This phone has no sound aliases and no programs with wave resources; a sound in memory is not
    // played either, as no caller here hands one over.
    if ((flags & (SND_ALIAS | SND_MEMORY)) != 0 || (flags & SND_RESOURCE) == SND_RESOURCE)
        return NothingPlayed(flags);
    if ((flags & SND_NOSTOP) && player.Playing(device.clock().Ticks()))
        return FALSE;
    const auto wave = OpenWave(device, name);
    if (!wave)
        return NothingPlayed(flags);
    const bool loop = (flags & SND_LOOP) && (flags & SND_ASYNC);
    player.Play(PlayedSound{wave->path, device.clock().Ticks(), wave->info.length_ms},
                loop ? SoundRepeat::Loop : SoundRepeat::Once);
    if (!(flags & SND_ASYNC))
        Sleep(wave->info.length_ms); // the caller waits for the sound to end
    return TRUE;
}

BOOL sndPlaySound(LPCWSTR name, UINT flags) {
    return PlaySound(name, HMODULE{}, flags & (SND_ASYNC | SND_NODEFAULT | SND_LOOP | SND_NOSTOP));
}

} // namespace ce
