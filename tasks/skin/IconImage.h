#pragma once
// A transparent icon as two bitmaps, a colour bitmap and a mask, drawn by AND-ing the mask and OR-ing
// the colours, so no icon handle is kept. The pictures are made once and may be shared by many items
// (every window of one program shows the same icon); drawing on a colour target combines the two in
// memory from bytes prepared at creation, which costs two row copies instead of two raster passes.

#include "platform/gdi/Gdi.h"

#include <memory>

namespace taskwarden {

enum class IconSize { Full, Half };

class IconImage {
public:
    IconImage() = default;
    // Takes the icon and destroys it; a null icon gives an empty image that draws nothing. The
    // bitmaps are made compatible with `screen`, a DC on the screen or on a window of it.
    IconImage(ce::HICON icon, int width, int height, ce::HDC screen, IconSize size = IconSize::Full);
    ~IconImage() = default;
    IconImage(IconImage&& other) noexcept = default;
    IconImage& operator=(IconImage&& other) noexcept = default;
    IconImage(const IconImage&) = delete;
    IconImage& operator=(const IconImage&) = delete;

    // Another image drawing the same pictures; they go when the last image holding them is released.
    IconImage Share() const;

    bool empty() const { return !m_pictures; }
    int width() const;
    int height() const;
    void Draw(ce::HDC dc, int x, int y) const;
    void Release() { m_pictures.reset(); }

private:
    class Pictures;
    explicit IconImage(std::shared_ptr<Pictures> pictures) : m_pictures(std::move(pictures)) {}

    std::shared_ptr<Pictures> m_pictures;
};

} // namespace taskwarden
