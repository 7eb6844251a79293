#pragma once
// Everything the program's windows need to draw themselves: the skin's settings, the scale fixed at
// start, the program folder, and image loading from the two packs.

#include "tasks/skin/SkinSettings.h"
#include "tasks/skin/SkinText.h"
#include "tasks/skin/TaskScreen.h"

#include "support/SkinImage.h"

#include <cstdint>
#include <string>

namespace taskwarden {

enum class Pack { General, Option };

class TaskSkin {
public:
    TaskSkin(std::u16string programFolder, int scale);

    const SkinSettings& settings() const { return m_settings; }
    const std::u16string& program_folder() const { return m_programFolder; }
    int scale() const { return m_scale; }
    // Scaled units.
    int S(int units) const { return units * m_scale; }

    // The screen now: its layout follows rotation, the scale does not.
    ScreenState Screen() const { return CurrentScreen(m_scale); }
    TextScreen Text() const { return {m_scale, Screen().layout}; }

    // False, with the picture left without bitmap, when the pack or the picture cannot be read.
    bool LoadImage(Pack pack, std::int32_t id, support::SkinImage& image) const;

private:
    std::u16string m_programFolder;
    int m_scale;
    SkinSettings m_settings;
};

} // namespace taskwarden
