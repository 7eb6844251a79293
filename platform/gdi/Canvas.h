#pragma once
// What one drawing call paints on: a 24-bit or 1-bit picture, the origin at which the caller's (0, 0)
// lies on it and the clip rectangle in picture coordinates. Every primitive translates, then clips,
// then writes pixels, so a DC on part of a window surface never writes outside its part. A Canvas
// holds its picture, so a drawing in progress keeps it alive whatever another thread deletes.
//
// A canvas on a window surface that may still hold an older frame carries that surface's catch-up
// (platform/gdi/SurfaceCatchUp.h): every primitive here runs it before it touches a pixel, and a blit
// that overwrites the stale part whole says so first (CatchUpOverwriting).

#include "platform/gdi/MonoSurface.h"
#include "platform/gdi/SurfaceCatchUp.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Types.h"

#include <memory>

namespace ce {

class Canvas {
public:
    Canvas() = default; // draws nothing
    Canvas(std::shared_ptr<Surface> surface, POINT origin, RECT clip);
    Canvas(std::shared_ptr<MonoSurface> surface, POINT origin, RECT clip);
    // The same canvas, brought up to date by `catchUp` before it is first read or drawn on.
    Canvas WithCatchUp(std::shared_ptr<SurfaceCatchUp> catchUp) const;

    // Brings the picture up to date, for a caller about to read it or draw on part of it.
    void CatchUp() const {
        if (m_catchUp)
            m_catchUp->Before(nullptr);
    }
    // The same, for a caller about to write every pixel of `device` (picture coordinates) opaquely.
    void CatchUpOverwriting(const RECT& device) const {
        if (m_catchUp)
            m_catchUp->Before(&device);
    }

    bool mono() const { return m_mono != nullptr; }
    bool has_target() const { return m_colour || m_mono; }
    int bits_per_pixel() const { return m_mono ? 1 : 24; }
    int width() const;
    int height() const;
    Surface* surface() const { return m_colour.get(); }
    MonoSurface* mono_surface() const { return m_mono.get(); }
    // Two canvases on one picture share this.
    const void* target() const;
    POINT origin() const { return m_origin; }
    const RECT& clip() const { return m_clip; } // picture coordinates, inside the picture

    RECT ToDevice(const RECT& logical) const;
    RECT Clipped(const RECT& logical) const; // translated and clipped; empty when nothing is left
    // The same picture with the clip narrowed to a logical rectangle.
    Canvas Narrowed(const RECT& logical) const;
    bool InClip(int dx, int dy) const {
        return dx >= m_clip.left && dx < m_clip.right && dy >= m_clip.top && dy < m_clip.bottom;
    }

    // Picture coordinates inside the picture; no clipping, and no catch-up: the caller ran it.
    COLORREF DevicePixel(int dx, int dy) const {
        return m_mono ? m_mono->pixel(dx, dy) : m_colour->pixel(dx, dy);
    }
    void SetDevicePixel(int dx, int dy, COLORREF colour) {
        if (m_mono)
            m_mono->set_pixel(dx, dy, colour);
        else
            m_colour->set_pixel(dx, dy, colour);
    }
    // What a colour becomes when it is written here: itself, or black or white on a 1-bit picture.
    COLORREF Nearest(COLORREF colour) const;

    // Logical coordinates, clipped: outside the clip Pixel reads nothing and SetPixel writes nothing.
    bool Pixel(int x, int y, COLORREF* colour) const;
    bool SetPixel(int x, int y, COLORREF colour);
    void Fill(const RECT& logical, COLORREF colour);
    // A raster operation that needs no source (PATCOPY, DSTINVERT, BLACKNESS...) over a rectangle.
    void ApplyPatternRop(const RECT& logical, BYTE ropCode, COLORREF pattern);
    // Mixes `colour` into the pixel by `coverage` (0 keeps it, 255 replaces it); clipped.
    void Blend(int dx, int dy, COLORREF colour, BYTE coverage);
    // The same over a whole coverage map (a glyph) whose top-left lies at picture (dx, dy): clipped
    // once, then written row by row, as text drawing does it at every paint.
    void BlendMap(int dx, int dy, int width, int rows, const BYTE* coverage, COLORREF colour);

private:
    std::shared_ptr<Surface> m_colour;
    std::shared_ptr<MonoSurface> m_mono;
    POINT m_origin;
    RECT m_clip;
    std::shared_ptr<SurfaceCatchUp> m_catchUp;
};

} // namespace ce
