#pragma once
// Text for the skin's art, drawn with FreeType from the DejaVu faces the device uses too.

#include "device/skinart/Canvas.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace travona::skinart {

struct TextBox {
    float left = 0, top = 0, right = 0, bottom = 0; // ink bounds relative to the pen at the baseline
    float advance = 0;
};

class TextPainter {
public:
    // Throws std::runtime_error when the face cannot be loaded: the build cannot go on without it.
    explicit TextPainter(const std::filesystem::path& face);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    TextBox Measure(std::string_view text, float pixels);
    // The pen starts at (x, baseline).
    void Draw(Canvas& canvas, std::string_view text, float pixels, float x, float baseline,
              const Paint& paint);
    // Centres the ink of the text in the box.
    void DrawCentred(Canvas& canvas, std::string_view text, float pixels, float left, float top, float right,
                     float bottom, const Paint& paint);

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

// The DejaVu folder that Debian installs, or $TRAVONA_FONT_DIR when set.
std::filesystem::path FontPath(std::string_view file);

} // namespace travona::skinart
