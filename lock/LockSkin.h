#pragma once
// The lock screen's skin as it is loaded: the element rectangles of the layout file for the current
// screen size, and the pictures of the image pack that the skin index names for it. Both are read at
// window creation and again after every rotation.

#include "lock/ElementTable.h"
#include "support/SkinFiles.h"
#include "support/SkinImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lockveil {

class LockSkin {
public:
    // `scale` is the scale factor the program found at its start; it stays for the program's life.
    LockSkin(std::u16string programFolder, int scale);

    int scale() const { return m_scale; }
    support::SkinFiles& files() { return m_files; }
    const ElementTable& elements() const { return m_elements; }
    const ElementTable& panel_elements() const { return m_panels; }
    const ce::RECT& operator[](int element) const { return m_elements[element]; }

    // Fills both element tables from the layout file.
    void LoadElements();
    // Rebuilds the image table for the current screen (the landscape ids in landscape) and loads it
    // from the pack that the skin index names. Returns a line for the log for each picture that the
    // pack could not give whole.
    std::vector<std::u16string> LoadImages();
    void FreeImages();
    // Points the layout reader at the file of the screen size as it is now.
    void RebindLayout() { m_files.RebindLayout(); }

    // The picture of that id, or null when the table lacks it or it has no bitmap.
    support::SkinImage* Picture(std::int32_t id);
    // The separator and background ids of the images as they were loaded.
    std::int32_t separator_id() const;
    std::int32_t background_id() const;

private:
    int m_scale;
    support::SkinFiles m_files;
    ElementTable m_elements;
    ElementTable m_panels;
    support::ImageTable m_images;
    std::int32_t m_landscapeOffset = 0;
};

} // namespace lockveil
