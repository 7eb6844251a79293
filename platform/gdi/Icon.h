#pragma once
// An icon: a 1-bit mask and a 24-bit colour picture of the same size, copied from the bitmaps it was
// made from. Drawing ANDs the mask onto the destination and XORs the colour picture over it, as the
// platform does; an icon without a colour picture keeps both halves in a mask of twice the height.

#include "platform/gdi/Canvas.h"
#include "platform/gdi/MonoSurface.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Types.h"

#include <memory>

namespace ce {

class Icon {
public:
    Icon(std::shared_ptr<MonoSurface> mask, std::shared_ptr<Surface> colour, POINT hotspot, bool isIcon);

    int width() const { return m_mask->width(); }
    int height() const { return m_colour ? m_mask->height() : m_mask->height() / 2; }
    POINT hotspot() const { return m_hotspot; }
    bool is_icon() const { return m_isIcon; }
    const std::shared_ptr<MonoSurface>& mask() const { return m_mask; }
    const std::shared_ptr<Surface>& colour() const { return m_colour; } // null for a two-half mask

    Canvas mask_canvas() const;
    // The picture XORed over the masked destination, with its top-left at (0, 0).
    Canvas image_canvas() const;

private:
    std::shared_ptr<MonoSurface> m_mask;
    std::shared_ptr<Surface> m_colour;
    POINT m_hotspot;
    bool m_isIcon;
};

} // namespace ce
