#pragma once
// Finds the skin files of the running program for the current screen: the skin index "Default.inf",
// the layout file named after the screen size, and the image packs that the index names, all in the
// "interfaces" folder beside the program.
//
// A key of the index is looked up after the marker of the current screen (";240x320"); failing that,
// after ";480x640" on screens 480 pixels high or more and after ";240x320" on others; failing that, the
// caller's default. A lookup after a marker that no line has starts at the top of the file.

#include "support/SettingsFile.h"

#include <string>
#include <string_view>

namespace support {

inline constexpr std::u16string_view kInterfacesFolder = u"interfaces\\";
inline constexpr std::u16string_view kSkinIndexName = u"Default.inf";

// "%dx%d.inf" and ";%dx%d" of a screen size.
std::u16string LayoutFileName(int width, int height);
std::u16string SectionMarker(int width, int height);
// Of the screen as it is now.
std::u16string LayoutFileName();
std::u16string SectionMarker();

// The value of `key` in a loaded skin index for a screen of that size, by the section rule above.
std::optional<std::u16string> FindSkinValue(const SettingsFile& index, std::u16string_view key, int width,
                                            int height);

class SkinFiles {
public:
    // Binds the index and the layout reader to the interfaces folder of `programFolder`, the layout
    // for the screen as it is now.
    explicit SkinFiles(std::u16string programFolder);

    const std::u16string& interfaces_folder() const { return m_interfaces; }
    SettingsFile& index() { return m_index; }
    SettingsFile& layout() { return m_layout; }
    // After a rotation: the layout file of the new screen size.
    void RebindLayout();

    // Interfaces folder + the value found for `key`, or + `defaultValue`. The index is read from disk
    // anew for each resolution and released afterwards.
    std::u16string ResolveSkinFile(std::u16string_view key, std::u16string_view defaultValue);

private:
    std::u16string m_interfaces;
    SettingsFile m_index;
    SettingsFile m_layout;
};

} // namespace support
