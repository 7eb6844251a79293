/*
 * Creates a GDI font and selects it into the caller's DC on construction, then undoes both on
 * destruction, so the DC must outlive the object.
 */
#include "lock/SkinFont.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <string_view>

namespace lockveil {

namespace {
constexpr std::u16string_view kFace = u"Tahoma";
}

SkinFont::SkinFont(ce::HDC dc, int height, int weight, ce::BYTE quality) : m_dc(dc) {
    ce::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfCharSet = ce::ANSI_CHARSET;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = ce::FF_SWISS;
    std::copy(kFace.begin(), kFace.end(), lf.lfFaceName);
    m_font = ce::CreateFontIndirect(&lf);
    if (m_font)
        m_previous = ce::SelectObject(m_dc, m_font);
}

SkinFont::~SkinFont() {
    if (!m_font)
        return;
    // GDI cannot delete a font still selected into a DC, so the previous one goes back first.
    ce::SelectObject(m_dc, m_previous);
    ce::DeleteObject(m_font);
}

} // namespace lockveil
