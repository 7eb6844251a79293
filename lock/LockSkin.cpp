/*
 * Holds the element rectangles and pictures that the painter looks up by id. LoadImages fixes the
 * landscape offset, and the separator and background ids follow that offset, so they match the
 * loaded table until the next load.
 */
#include "lock/LockSkin.h"

#include "lock/Elements.h"
#include "support/ScreenLayout.h"

namespace lockveil {

namespace {
// The skin index key that names the lock screen's image pack.
constexpr std::u16string_view kSkinPackKey = u"Settings";
} // namespace

LockSkin::LockSkin(std::u16string programFolder, int scale)
    : m_scale(scale), m_files(std::move(programFolder)) {}

void LockSkin::LoadElements() {
    support::SettingsFile& layout = m_files.layout();
    // The layout file is held only while the tables are filled; the rectangles outlast Unload.
    layout.Load();
    ::lockveil::LoadElements(layout, m_elements, m_panels);
    layout.Unload();
}

std::vector<std::u16string> LockSkin::LoadImages() {
    FreeImages();
    const support::ScreenLayout layout = support::CurrentLayout();
    m_landscapeOffset =
        layout == support::ScreenLayout::Landscape || layout == support::ScreenLayout::WideLandscape
            ? kLandscapeImageOffset
            : 0;
    // Indexing creates an empty entry for each wanted id, so the table itself tells the loader
    // what to fetch.
    for (std::int32_t id = IMAGE_BATTERY; id <= IMAGE_SIGNAL_BAR5; ++id)
        m_images[id];
    m_images[IMAGE_SEPARATOR + m_landscapeOffset];
    m_images[IMAGE_BACKGROUND + m_landscapeOffset];
    for (std::int32_t id = IMAGE_DIGIT0; id <= IMAGE_MISSED_CALL; ++id)
        m_images[id];
    for (std::int32_t id = IMAGE_KNOB; id <= IMAGE_MSG_BUTTON_PRESSED; ++id)
        m_images[id];
    const std::u16string pack = m_files.ResolveSkinFile(kSkinPackKey, u"");
    return support::LoadTableFromPack(pack, m_images).problems;
}

void LockSkin::FreeImages() {
    m_images.clear();
}

support::SkinImage* LockSkin::Picture(std::int32_t id) {
    // Uses find because indexing would add an empty entry. The returned pointer is good only until
    // FreeImages or LoadImages clears the table.
    const auto it = m_images.find(id);
    if (it == m_images.end() || !it->second.has_bitmap())
        return nullptr;
    return &it->second;
}

std::int32_t LockSkin::separator_id() const {
    return IMAGE_SEPARATOR + m_landscapeOffset;
}
std::int32_t LockSkin::background_id() const {
    return IMAGE_BACKGROUND + m_landscapeOffset;
}

} // namespace lockveil
