/*
 * Loads the skin's settings once, and then pictures from the packs they name.
 */
#include "tasks/skin/TaskSkin.h"

namespace taskwarden {

// m_programFolder must stay declared before m_settings, which is loaded from it.
TaskSkin::TaskSkin(std::u16string programFolder, int scale)
    : m_programFolder(std::move(programFolder)), m_scale(scale),
      m_settings(SkinSettings::Load(m_programFolder, scale)) {}

bool TaskSkin::LoadImage(Pack pack, std::int32_t id, support::SkinImage& image) const {
    image.FreeBitmap();
    return image.LoadFromPack(pack == Pack::General ? m_settings.generalPack : m_settings.optionPack, id);
}

} // namespace taskwarden
