#pragma once
// A bitmap object: a 24-bit Surface (a DIB section, whose bits the program may reach, or a compatible
// bitmap) or a 1-bit MonoSurface.

#include "platform/gdi/Canvas.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/MonoSurface.h"
#include "platform/gdi/Surface.h"

#include <memory>

namespace ce {

class Bitmap final : public GdiObject {
public:
    enum class Kind { Compatible, DibSection };

    Bitmap(std::shared_ptr<Surface> surface, Kind kind);
    explicit Bitmap(std::shared_ptr<MonoSurface> surface);

    bool mono() const { return m_mono != nullptr; }
    bool dib_section() const { return m_kind == Kind::DibSection; }
    int width() const;
    int height() const;
    int bits_per_pixel() const { return mono() ? 1 : 24; }
    const std::shared_ptr<Surface>& surface() const { return m_colour; }
    const std::shared_ptr<MonoSurface>& mono_surface() const { return m_mono; }

    // The whole bitmap, as a memory DC draws on it.
    Canvas canvas() const;

private:
    std::shared_ptr<Surface> m_colour;
    std::shared_ptr<MonoSurface> m_mono;
    Kind m_kind = Kind::Compatible;
};

} // namespace ce
