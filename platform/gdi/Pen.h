#pragma once
// A pen: solid, dashed or null, with a width in pixels.

#include "platform/gdi/GdiObject.h"
#include "platform/kernel/Types.h"

namespace ce {

class Pen final : public GdiObject {
public:
    enum class Style { Solid, Dash, Null };

    Pen(Style style, int width, COLORREF colour)
        : GdiObject(GdiObjectType::Pen), m_style(style), m_width(width < 1 ? 1 : width), m_colour(colour) {}

    Style style() const { return m_style; }
    bool draws() const { return m_style != Style::Null; }
    int width() const { return m_width; }
    COLORREF colour() const { return m_colour; }

private:
    Style m_style;
    int m_width;
    COLORREF m_colour;
};

} // namespace ce
