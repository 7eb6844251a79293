#pragma once
// A font of the lock screen, made for one drawing step and selected into its DC for as long as the
// object lives: face "Tahoma", swiss family, character set 0, neither italic nor underlined. The
// previous font is selected again and this one deleted at the end of the step.

#include "platform/kernel/Types.h"

namespace lockveil {

class SkinFont {
public:
    // `height` follows the platform's rule: negative for the character height, positive for the cell.
    SkinFont(ce::HDC dc, int height, int weight, ce::BYTE quality);
    ~SkinFont();
    SkinFont(const SkinFont&) = delete;
    SkinFont& operator=(const SkinFont&) = delete;

private:
    ce::HDC m_dc;
    ce::HFONT m_font;
    ce::HGDIOBJ m_previous;
};

} // namespace lockveil
