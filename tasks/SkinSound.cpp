/*
 * Turns a sound key into a file name through the sound table, read afresh on each call, and starts
 * that file playing without waiting for it.
 */
#include "tasks/SkinSound.h"

#include "tasks/DeviceFile.h"
#include "tasks/SoundTable.h"

#include "platform/services/sound/PlaySound.h"

namespace taskwarden {

bool PlaySkinSound(const std::u16string& programFolder, std::u16string_view key) {
    const std::u16string folder = programFolder + kSoundFolder;
    const auto file = SoundTable::Load(folder + kSoundTableFile).Find(key);
    if (!file || file->empty())
        return false;
    const std::u16string path = folder + *file;
    // Opening the file first makes a missing one return false before any play is asked for.
    if (!DeviceStream(ce::_wfopen(path.c_str(), u"rb")))
        return false;
    return ce::PlaySound(path.c_str(), ce::HMODULE{}, ce::SND_FILENAME | ce::SND_ASYNC | ce::SND_NODEFAULT) != ce::FALSE;
}

} // namespace taskwarden
