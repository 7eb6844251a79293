/*
 * Maps element numbers to rectangles for drawing and hit testing, filled from the layout file.
 * Lookup does not insert, so asking for an absent element leaves the table unchanged.
 */
#include "lock/ElementTable.h"

#include "lock/Elements.h"
#include "support/SettingsFile.h"

namespace lockveil {

const ce::RECT& ElementTable::operator[](int element) const {
    const auto it = m_rects.find(element);
    return it == m_rects.end() ? kDefaultRect : it->second;
}

int ElementTable::HitTest(int x, int y) const {
    for (const auto& [element, r] : m_rects)
        if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom)
            return element;
    return -1;
}

void LoadElements(const support::SettingsFile& layout, ElementTable& elements, ElementTable& panels) {
    for (int element = 0; element < kElementCount; ++element) {
        const ce::RECT rect =
            layout.ReadRect(kElementKeys[static_cast<std::size_t>(element)], ElementTable::kDefaultRect);
        elements.Set(element, rect);
        // Elements 31 to 36 go into both tables.
        if (element >= kFirstPanelElement && element <= kLastPanelElement)
            panels.Set(element, rect);
    }
}

} // namespace lockveil
