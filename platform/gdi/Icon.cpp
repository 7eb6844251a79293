#include "platform/gdi/Icon.h"

namespace ce {

Icon::Icon(std::shared_ptr<MonoSurface> mask, std::shared_ptr<Surface> colour, POINT hotspot, bool isIcon)
    : m_mask(std::move(mask)), m_colour(std::move(colour)), m_hotspot(hotspot), m_isIcon(isIcon) {}

Canvas Icon::mask_canvas() const {
    return Canvas(m_mask, POINT{}, RECT{0, 0, width(), height()});
}

Canvas Icon::image_canvas() const {
    if (m_colour)
        return Canvas(m_colour, POINT{}, RECT{0, 0, width(), height()});
    // The lower half of a two-half mask is the picture; the origin puts its top at (0, 0).
    return Canvas(m_mask, POINT{0, height()}, RECT{0, height(), width(), 2 * height()});
}

} // namespace ce
