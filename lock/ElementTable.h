#pragma once
// Element number -> rectangle, in ascending number order. Rectangles come from the layout file with
// their right and bottom edges inside (x + width - 1, y + height - 1); an element that the layout does
// not give lies far off the screen, where it is never hit and anything drawn into it is lost.

#include "platform/kernel/Types.h"

#include <map>

namespace support {
class SettingsFile;
}

namespace lockveil {

class ElementTable {
public:
    // The rectangle of an element that the layout lacks or gives malformed: x = -1000, y = -1000,
    // width = -1, height = -1.
    static constexpr ce::RECT kDefaultRect{-1000, -1000, -1002, -1002};

    void Set(int element, const ce::RECT& rect) { m_rects[element] = rect; }
    void Clear() { m_rects.clear(); }
    // The element's rectangle, or the default one when the table does not hold it.
    const ce::RECT& operator[](int element) const;

    // The first element, in ascending number, whose rectangle holds the point with both edges inside;
    // -1 for none.
    int HitTest(int x, int y) const;

private:
    std::map<int, ce::RECT> m_rects;
};

// Reads every element key of a loaded layout file into `elements`, and the panels' elements also
// into `panels`.
void LoadElements(const support::SettingsFile& layout, ElementTable& elements, ElementTable& panels);

} // namespace lockveil
