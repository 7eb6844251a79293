/*
 * Serves size queries and drawing canvases from whichever of the two pictures the constructor
 * stored, so the pointer passed in must not be null.
 */
#include "platform/gdi/Bitmap.h"

namespace ce {

Bitmap::Bitmap(std::shared_ptr<Surface> surface, Kind kind)
    : GdiObject(GdiObjectType::Bitmap), m_colour(std::move(surface)), m_kind(kind) {}

Bitmap::Bitmap(std::shared_ptr<MonoSurface> surface)
    : GdiObject(GdiObjectType::Bitmap), m_mono(std::move(surface)) {}

int Bitmap::width() const {
    return m_mono ? m_mono->width() : m_colour->width();
}
int Bitmap::height() const {
    return m_mono ? m_mono->height() : m_colour->height();
}

Canvas Bitmap::canvas() const {
    const RECT whole{0, 0, width(), height()};
    // The canvas shares the picture, so drawing on it changes this bitmap.
    if (m_mono)
        return Canvas(m_mono, POINT{}, whole);
    return Canvas(m_colour, POINT{}, whole);
}

} // namespace ce
