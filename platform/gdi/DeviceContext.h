#pragma once
// A device context: where drawing goes (the bitmap selected into a memory DC, or part of a window
// surface) and the state the drawing calls read: brush, pen, font, colours, background mode and the
// current position. Each drawing call takes a snapshot of the state and draws from it without holding
// any lock, so a DC never waits for another thread's drawing.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/kernel/Types.h"

#include <functional>
#include <memory>
#include <mutex>

namespace ce {

template <class T> struct Selection {
    HGDIOBJ handle;
    std::shared_ptr<T> object;
};

class DeviceContext {
public:
    struct Defaults {
        Selection<Bitmap> bitmap; // a memory DC's first bitmap
        Selection<Brush> brush;
        Selection<Pen> pen;
        Selection<Font> font;
    };

    struct State {
        Canvas canvas;
        std::shared_ptr<Brush> brush;
        std::shared_ptr<Pen> pen;
        std::shared_ptr<Font> font;
        COLORREF text_colour = 0;
        COLORREF background_colour = 0;
        int background_mode = 0;
        POINT position;
    };

    static constexpr COLORREF kDefaultTextColour = 0x000000;
    static constexpr COLORREF kDefaultBackgroundColour = 0xFFFFFF;
    static constexpr int kOpaque = 2;

    // A memory DC.
    explicit DeviceContext(Defaults defaults);
    // A DC on part of a surface; with a catch-up, on a window surface that may hold an older frame
    // until the catch-up has run (platform/gdi/SurfaceCatchUp.h).
    DeviceContext(Defaults defaults, std::shared_ptr<Surface> surface, POINT origin, RECT clip,
                  std::shared_ptr<SurfaceCatchUp> catchUp = nullptr);
    // A DC on a whole surface that `source` makes the first time the DC is drawn on or read from.
    using SurfaceSource = std::function<std::shared_ptr<Surface>()>;
    DeviceContext(Defaults defaults, SurfaceSource source);

    bool memory() const;

    State Snapshot() const;
    // What a drawing call sees of the target when it needs nothing else.
    Canvas canvas() const;
    int bits_per_pixel() const;

    Selection<Bitmap> bitmap() const;
    Selection<Brush> brush() const;
    Selection<Pen> pen() const;
    Selection<Font> font() const;
    // Each returns what was selected before.
    Selection<Bitmap> Select(Selection<Bitmap> bitmap);
    Selection<Brush> Select(Selection<Brush> brush);
    Selection<Pen> Select(Selection<Pen> pen);
    Selection<Font> Select(Selection<Font> font);

    COLORREF text_colour() const;
    void set_text_colour(COLORREF colour);
    COLORREF background_colour() const;
    void set_background_colour(COLORREF colour);
    int background_mode() const;
    void set_background_mode(int mode);
    POINT position() const;
    void set_position(POINT position);

private:
    Canvas CanvasLocked() const;
    // Makes the surface of a DC that has a source, without holding m_lock while the source runs.
    void Materialize() const;

    mutable std::mutex m_lock;
    Selection<Bitmap> m_bitmap;
    Selection<Brush> m_brush;
    Selection<Pen> m_pen;
    Selection<Font> m_font;
    mutable std::shared_ptr<Surface> m_surface; // null for a memory DC
    SurfaceSource m_source;
    POINT m_origin;
    mutable RECT m_clip;
    mutable std::shared_ptr<SurfaceCatchUp> m_catchUp; // dropped once it has run
    COLORREF m_textColour = kDefaultTextColour;
    COLORREF m_backgroundColour = kDefaultBackgroundColour;
    int m_backgroundMode = kOpaque;
    POINT m_position;
};

} // namespace ce
