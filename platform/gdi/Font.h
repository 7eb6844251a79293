#pragma once
// A font object: the LOGFONT it was made from and the strike that draws it.

#include "platform/gdi/FontStrike.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"

#include <memory>

namespace ce {

class Font final : public GdiObject {
public:
    Font(const LOGFONT& logFont, std::shared_ptr<FontStrike> strike);

    const LOGFONT& log_font() const { return m_logFont; }
    const std::shared_ptr<FontStrike>& strike() const { return m_strike; }
    bool underlined() const { return m_logFont.lfUnderline != 0; }
    // Smoothing is asked for by the quality; the phone leaves other fonts unsmoothed.
    GlyphRendering rendering() const;

private:
    LOGFONT m_logFont;
    std::shared_ptr<FontStrike> m_strike;
};

} // namespace ce
