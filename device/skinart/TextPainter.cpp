/*
 * Measures and draws text by having FreeType render one glyph for each byte of the string. The
 * loaded face is shared state: its size and its single glyph slot are overwritten with use, so
 * Measure and Draw both set the size first and finish with a glyph before loading the next.
 * DrawCentred joins the two: it measures the ink, then works out the pen position from which Draw
 * has to start.
 */
#include "device/skinart/TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace travona::skinart {

// The face goes before the library that owns it. Either handle can still be null, because the
// constructor may throw after this object exists.
struct TextPainter::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::filesystem::path FontPath(std::string_view file) {
    if (const char* dir = std::getenv("TRAVONA_FONT_DIR"))
        return std::filesystem::path(dir) / file;
    return std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
}

TextPainter::TextPainter(const std::filesystem::path& face) : m_library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&m_library->library) != 0 ||
        FT_New_Face(m_library->library, face.c_str(), 0, &m_library->face) != 0)
        throw std::runtime_error("cannot load the font " + face.string());
}

// Defined here, where Library is a complete type, since unique_ptr needs that to delete it.
TextPainter::~TextPainter() = default;

namespace {

// FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel, so 11.5 pixels become 736.
// The width of 0 means "same as the height".
void SetSize(FT_Face face, float pixels) {
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64)), 72, 72);
}

} // namespace

TextBox TextPainter::Measure(std::string_view text, float pixels) {
    FT_Face face = m_library->face;
    SetSize(face, pixels);
    // The bounds start inside out so that the first inked glyph replaces them. Text without ink,
    // such as spaces, leaves left above right and ends as an empty box that keeps its advance.
    TextBox box{1e9f, 1e9f, -1e9f, -1e9f, 0};
    float pen = 0;
    for (char ch : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        if (g->bitmap.width > 0) {
            box.left = std::min(box.left, pen + g->bitmap_left);
            box.right = std::max(box.right, pen + g->bitmap_left + static_cast<float>(g->bitmap.width));
            // bitmap_top counts upwards from the baseline, the box downwards: a top of 10 with 12
            // rows gives -10 to 2.
            box.top = std::min(box.top, static_cast<float>(-g->bitmap_top));
            box.bottom =
                std::max(box.bottom, static_cast<float>(-g->bitmap_top + static_cast<int>(g->bitmap.rows)));
        }
        pen += static_cast<float>(g->advance.x) / 64;
    }
    box.advance = pen;
    if (box.left > box.right)
        box = {0, 0, 0, 0, pen};
    return box;
}

void TextPainter::Draw(Canvas& canvas, std::string_view text, float pixels, float x, float baseline,
                       const Paint& paint) {
    FT_Face face = m_library->face;
    SetSize(face, pixels);
    float pen = x;
    for (char ch : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        const int ox = static_cast<int>(std::lround(pen)) + g->bitmap_left;
        const int oy = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const float coverage = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                const int px = ox + static_cast<int>(col), py = oy + static_cast<int>(row);
                if (coverage > 0)
                    canvas.Blend(px, py, paint(px + 0.5f, py + 0.5f), coverage);
            }
        pen += static_cast<float>(g->advance.x) / 64;
    }
}

void TextPainter::DrawCentred(Canvas& canvas, std::string_view text, float pixels, float left, float top,
                              float right, float bottom, const Paint& paint) {
    const TextBox ink = Measure(text, pixels);
    // A box from 0 to 40 with ink from 1 to 9 puts the pen at 20 - 5 = 15, so the ink covers 16 to
    // 24.
    const float x = (left + right) / 2 - (ink.left + ink.right) / 2;
    const float baseline = (top + bottom) / 2 - (ink.top + ink.bottom) / 2;
    Draw(canvas, text, pixels, std::round(x), std::round(baseline), paint);
}

} // namespace travona::skinart
