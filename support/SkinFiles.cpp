/*
 * Builds file names and section markers from the screen size and resolves index keys to full skin
 * paths. The constructor binds both settings files; the index is then loaded and unloaded inside
 * each ResolveSkinFile, while the layout file is only bound here and has to be loaded by its user.
 */
#include "support/SkinFiles.h"

#include "platform/user/User.h"

#include <string>

namespace support {

namespace {

constexpr int kHighResolutionHeight = 480;
constexpr std::u16string_view kHighResolutionMarker = u";480x640";
constexpr std::u16string_view kLowResolutionMarker = u";240x320";

std::u16string Widen(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

int ScreenWidth() {
    return ce::GetSystemMetrics(ce::SM_CXSCREEN);
}
int ScreenHeight() {
    return ce::GetSystemMetrics(ce::SM_CYSCREEN);
}

} // namespace

std::u16string LayoutFileName(int width, int height) {
    return Widen(std::to_string(width) + "x" + std::to_string(height) + ".inf");
}

std::u16string SectionMarker(int width, int height) {
    return Widen(";" + std::to_string(width) + "x" + std::to_string(height));
}

std::u16string LayoutFileName() {
    return LayoutFileName(ScreenWidth(), ScreenHeight());
}
std::u16string SectionMarker() {
    return SectionMarker(ScreenWidth(), ScreenHeight());
}

std::optional<std::u16string> FindSkinValue(const SettingsFile& index, std::u16string_view key, int width,
                                            int height) {
    if (auto value = index.FindValueAfterMarker(key, SectionMarker(width, height)))
        return value;
    // Matters when the screen's own marker exists but the key does not follow it: on 480 × 800
    // with ";480x800" near the end, the search starts again after ";480x640".
    return index.FindValueAfterMarker(key, height >= kHighResolutionHeight ? kHighResolutionMarker
                                                                           : kLowResolutionMarker);
}

// The folder must end in a backslash, since the names are appended as they are.
SkinFiles::SkinFiles(std::u16string programFolder) : m_interfaces(std::move(programFolder)) {
    m_interfaces += kInterfacesFolder;
    m_index.Bind(m_interfaces + std::u16string(kSkinIndexName));
    RebindLayout();
}

void SkinFiles::RebindLayout() {
    m_layout.Bind(m_interfaces + LayoutFileName());
}

std::u16string SkinFiles::ResolveSkinFile(std::u16string_view key, std::u16string_view defaultValue) {
    // The result needs no check: lookups in a file that did not load find nothing, so the default
    // is used.
    m_index.Load();
    const auto value = FindSkinValue(m_index, key, ScreenWidth(), ScreenHeight());
    m_index.Unload();
    return m_interfaces + (value ? *value : std::u16string(defaultValue));
}

} // namespace support
