/*
 * Guards a drawing target and its state with one mutex and hands out copies, so that drawing
 * itself runs unlocked. The constructor used decides the target: a selected bitmap, a given
 * surface, or a surface made on demand. Snapshot and canvas call Materialize first, then take the
 * lock and let CanvasLocked build the Canvas, which prefers a surface to a selected bitmap.
 */
#include "platform/gdi/DeviceContext.h"

namespace ce {

DeviceContext::DeviceContext(Defaults defaults)
    : m_bitmap(std::move(defaults.bitmap)), m_brush(std::move(defaults.brush)),
      m_pen(std::move(defaults.pen)), m_font(std::move(defaults.font)) {}

// The default bitmap is not taken over, as drawing goes to the surface. The clip is stored as
// given; the Canvas constructor cuts it to the surface.
DeviceContext::DeviceContext(Defaults defaults, std::shared_ptr<Surface> surface, POINT origin, RECT clip,
                             std::shared_ptr<SurfaceCatchUp> catchUp)
    : m_brush(std::move(defaults.brush)), m_pen(std::move(defaults.pen)), m_font(std::move(defaults.font)),
      m_surface(std::move(surface)), m_origin(origin), m_clip(clip), m_catchUp(std::move(catchUp)) {}

DeviceContext::DeviceContext(Defaults defaults, SurfaceSource source)
    : m_brush(std::move(defaults.brush)), m_pen(std::move(defaults.pen)), m_font(std::move(defaults.font)),
      m_source(std::move(source)) {}

// m_source never changes, and a DC with none never changes its surface either.
bool DeviceContext::memory() const { return !m_source && m_surface == nullptr; }

void DeviceContext::Materialize() const {
    if (!m_source)
        return; // set at construction only, so every other DC skips this without the lock
    SurfaceSource source;
    {
        std::lock_guard guard(m_lock);
        if (m_surface || !m_source)
            return;
        // Copied so that it can be called after the lock is released.
        source = m_source;
    }
    // Two threads may both get here; the second to finish finds m_surface set and drops its own
    // surface. A null result stores nothing, so the next drawing call asks again.
    auto surface = source();
    if (!surface)
        return;
    std::lock_guard guard(m_lock);
    if (m_surface)
        return; // another thread made it first
    // Clip and surface are set under one lock, so no canvas pairs the new surface with the old
    // clip. The size must be read before the move below.
    m_clip = RECT{0, 0, surface->width(), surface->height()};
    m_surface = std::move(surface);
}

// The caller holds m_lock, which also covers the reset of m_catchUp here.
Canvas DeviceContext::CanvasLocked() const {
    if (m_surface) {
        Canvas canvas(m_surface, m_origin, m_clip);
        if (!m_catchUp)
            return canvas;
        if (m_catchUp->done()) {
            m_catchUp.reset();
            return canvas;
        }
        // Run by the drawing call itself, which knows whether it overwrites what is stale.
        return canvas.WithCatchUp(m_catchUp);
    }
    return m_bitmap.object ? m_bitmap.object->canvas() : Canvas();
}

DeviceContext::State DeviceContext::Snapshot() const {
    // Must stay ahead of the guard: Materialize takes m_lock itself, and a std::mutex cannot be
    // locked twice by one thread.
    Materialize();
    std::lock_guard guard(m_lock);
    State s;
    s.canvas = CanvasLocked();
    s.brush = m_brush.object;
    s.pen = m_pen.object;
    s.font = m_font.object;
    s.text_colour = m_textColour;
    s.background_colour = m_backgroundColour;
    s.background_mode = m_backgroundMode;
    s.position = m_position;
    return s;
}

Canvas DeviceContext::canvas() const {
    Materialize();
    std::lock_guard guard(m_lock);
    return CanvasLocked();
}

int DeviceContext::bits_per_pixel() const {
    std::lock_guard guard(m_lock);
    // A source can only yield a 24-bit Surface, so the depth is known without making it.
    if (m_surface || m_source)
        return 24;
    return m_bitmap.object ? m_bitmap.object->bits_per_pixel() : 1;
}

Selection<Bitmap> DeviceContext::bitmap() const {
    std::lock_guard guard(m_lock);
    return m_bitmap;
}
Selection<Brush> DeviceContext::brush() const {
    std::lock_guard guard(m_lock);
    return m_brush;
}
Selection<Pen> DeviceContext::pen() const {
    std::lock_guard guard(m_lock);
    return m_pen;
}
Selection<Font> DeviceContext::font() const {
    std::lock_guard guard(m_lock);
    return m_font;
}

// The swap leaves the old selection in the parameter, which is returned. A snapshot taken earlier
// holds its own reference, so a running drawing keeps its objects.
Selection<Bitmap> DeviceContext::Select(Selection<Bitmap> bitmap) {
    std::lock_guard guard(m_lock);
    std::swap(m_bitmap, bitmap);
    return bitmap;
}
Selection<Brush> DeviceContext::Select(Selection<Brush> brush) {
    std::lock_guard guard(m_lock);
    std::swap(m_brush, brush);
    return brush;
}
Selection<Pen> DeviceContext::Select(Selection<Pen> pen) {
    std::lock_guard guard(m_lock);
    std::swap(m_pen, pen);
    return pen;
}
Selection<Font> DeviceContext::Select(Selection<Font> font) {
    std::lock_guard guard(m_lock);
    std::swap(m_font, font);
    return font;
}

COLORREF DeviceContext::text_colour() const {
    std::lock_guard guard(m_lock);
    return m_textColour;
}
void DeviceContext::set_text_colour(COLORREF colour) {
    std::lock_guard guard(m_lock);
    m_textColour = colour;
}
COLORREF DeviceContext::background_colour() const {
    std::lock_guard guard(m_lock);
    return m_backgroundColour;
}
void DeviceContext::set_background_colour(COLORREF colour) {
    std::lock_guard guard(m_lock);
    m_backgroundColour = colour;
}
int DeviceContext::background_mode() const {
    std::lock_guard guard(m_lock);
    return m_backgroundMode;
}
void DeviceContext::set_background_mode(int mode) {
    std::lock_guard guard(m_lock);
    m_backgroundMode = mode;
}
POINT DeviceContext::position() const {
    std::lock_guard guard(m_lock);
    return m_position;
}
// State carries only a copy of the position, so a drawing call that moves it has to store the
// result here.
void DeviceContext::set_position(POINT position) {
    std::lock_guard guard(m_lock);
    m_position = position;
}

} // namespace ce
