#pragma once
// A transparent icon as two bitmaps, a colour bitmap and a mask, drawn by AND-ing the mask and OR-ing
// the colours, so drawing costs two blits and no icon handle is kept.

#include "platform/gdi/Gdi.h"

namespace taskwarden {

enum class IconSize { Full, Half };

class IconImage {
public:
    IconImage() = default;
    // Takes the icon and destroys it; a null icon gives an empty image that draws nothing. The
    // bitmaps are made compatible with `screen`, a DC on the screen or on a window of it.
    IconImage(ce::HICON icon, int width, int height, ce::HDC screen, IconSize size = IconSize::Full);
    ~IconImage();
    IconImage(IconImage&& other) noexcept;
    IconImage& operator=(IconImage&& other) noexcept;
    IconImage(const IconImage&) = delete;
    IconImage& operator=(const IconImage&) = delete;

    bool empty() const { return !m_colour; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void Draw(ce::HDC dc, int x, int y) const;
    void Release();

private:
    int m_width = 0;
    int m_height = 0;
    ce::HBITMAP m_colour;
    ce::HBITMAP m_mask;
};

} // namespace taskwarden
