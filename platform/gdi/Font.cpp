/*
 * Pairs a LOGFONT with its strike and derives glyph rendering from lfQuality: antialiased and
 * ClearType qualities give Smooth, every other value Threshold.
 */
#include "platform/gdi/Font.h"

namespace ce {

Font::Font(const LOGFONT& logFont, std::shared_ptr<FontStrike> strike)
    : GdiObject(GdiObjectType::Font), m_logFont(logFont), m_strike(std::move(strike)) {}

GlyphRendering Font::rendering() const {
    switch (m_logFont.lfQuality) {
    case ANTIALIASED_QUALITY:
    case CLEARTYPE_QUALITY:
    case CLEARTYPE_COMPAT_QUALITY:
        return GlyphRendering::Smooth;
    default:
        return GlyphRendering::Threshold;
    }
}

} // namespace ce
