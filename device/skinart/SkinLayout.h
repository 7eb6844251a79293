#pragma once
// A layout file of the skin as the art tool reads it, so that every picture is drawn at the size and
// over the exact piece of background where the lock screen will put it.

#include <filesystem>
#include <map>
#include <string>

namespace travona::skinart {

// A layout value x, y, width, height. The lock screen draws pictures (width - 1) by (height - 1).
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int drawn_width() const { return w - 1; }
    int drawn_height() const { return h - 1; }
    int right() const { return x + w - 1; } // inclusive
    int bottom() const { return y + h - 1; }
};

class SkinLayout {
public:
    // Throws std::runtime_error naming the file and key when the layout lacks an element.
    static SkinLayout Load(const std::filesystem::path& file, int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int scale() const { return m_scale; }
    bool landscape() const { return m_width > m_height; }
    const Box& operator[](const std::string& key) const;

private:
    std::filesystem::path m_file;
    int m_width = 0;
    int m_height = 0;
    int m_scale = 1;
    std::map<std::string, Box> m_boxes;
};

} // namespace travona::skinart
