#pragma once
// A solid brush, or the null brush that paints nothing.

#include "platform/gdi/GdiObject.h"
#include "platform/kernel/Types.h"

namespace ce {

class Brush final : public GdiObject {
public:
    enum class Style { Solid, Null };

    Brush(Style style, COLORREF colour) : GdiObject(GdiObjectType::Brush), m_style(style), m_colour(colour) {}

    Style style() const { return m_style; }
    bool paints() const { return m_style != Style::Null; }
    COLORREF colour() const { return m_colour; }

private:
    Style m_style;
    COLORREF m_colour;
};

} // namespace ce
