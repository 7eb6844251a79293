/*
 * Scales one font to one pixel height and serves measured and drawn characters from it. The
 * constructor reads the proportions of the face, derives the metrics from them and only then sets
 * the FreeType size and slant, so a strike without a face still has metrics. Advances and Glyphs
 * take m_lock and go through the Locked methods, which fill the caches on first use of a
 * character. The lock covers FreeType calls as well as the maps, because loading a glyph
 * overwrites the one glyph slot of the face.
 */
#include "platform/gdi/FontStrike.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ce {

namespace {

constexpr int kFixedOne = 64;             // FreeType's 26.6 fixed point
constexpr FT_UInt kDotsPerInch = 72;      // at 72 dpi one point is one pixel
constexpr FT_Fixed kItalicShear = 0x3333; // 0.2 in 16.16: the slant of a synthesised italic
constexpr FT_Fixed kUnit = 0x10000;

// The font's vertical proportions in font units, as the platform reads them: the Windows ascent and
// descent of the OS/2 table when there is one.
struct Proportions {
    long units_per_em = 2048;
    long ascent = 1901;
    long descent = 483;
    long line_gap = 0; // beyond ascent + descent
    long average_width = 1038;
    long max_advance = 2048;
    long underline_position = -130;
    long underline_thickness = 90;
};

// Without a face the defaults above stand, which is what lets a strike measure text when no font
// file was found.
Proportions ReadProportions(FT_Face face) {
    Proportions p;
    if (!face)
        return p;
    // This value is a divisor later on, so it is kept at 1 or more.
    p.units_per_em = std::max<long>(face->units_per_EM, 1);
    p.ascent = face->ascender;
    // FreeType gives the descender as negative below the baseline; here descent is a positive
    // distance.
    p.descent = -face->descender;
    p.max_advance = face->max_advance_width;
    p.underline_position = face->underline_position;
    p.underline_thickness = face->underline_thickness;
    const long hheaHeight = face->ascender - face->descender;
    long gap = face->height - hheaHeight;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. A table whose two Windows values
    // add up to zero is passed over too, since it would leave a cell without height.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        p.ascent = os2->usWinAscent;
        p.descent = os2->usWinDescent;
        p.average_width = os2->xAvgCharWidth;
        gap = std::max<long>(0, face->height - (p.ascent + p.descent));
    }
    p.line_gap = std::max<long>(0, gap);
    return p;
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

void FontStrike::FaceDeleter::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

FontStrike::FontStrike(std::shared_ptr<FT_LibraryRec_> library, std::shared_ptr<const std::vector<BYTE>> file,
                       Key key)
    : m_key(key), m_library(std::move(library)), m_file(std::move(file)) {
    // FT_New_Memory_Face does not copy the bytes, so m_file has to stay unchanged for as long as
    // the face exists.
    if (m_library && m_file && !m_file->empty()) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(m_library.get(), m_file->data(), static_cast<FT_Long>(m_file->size()), 0,
                               &face) == 0)
            m_face.reset(face);
    }
    const Proportions p = ReadProportions(m_face.get());
    const long cellUnits = std::max<long>(p.ascent + p.descent, 1);

    // Negative heights ask for the em size, positive ones for the whole cell.
    double em = 0;
    // With the default proportions a height of -12 gives an ascent of 1901 * 12 / 2048 = 11 and a
    // descent of 483 * 12 / 2048 = 3, so the cell is 14 rows and the internal leading 2.
    if (key.height < 0) {
        em = -static_cast<double>(key.height);
        m_metrics.ascent = Round(p.ascent * em / p.units_per_em);
        m_metrics.descent = Round(p.descent * em / p.units_per_em);
        m_metrics.height = m_metrics.ascent + m_metrics.descent;
    } else {
        // With the default proportions a height of 16 gives an em of 16 * 2048 / 2384 = 13.7 and
        // an ascent of 13. The descent is the remainder, 3, rather than rounded by itself, so that
        // the two add up to exactly the height asked for.
        em = static_cast<double>(key.height) * p.units_per_em / cellUnits;
        m_metrics.height = key.height;
        m_metrics.ascent = Round(static_cast<double>(p.ascent) * key.height / cellUnits);
        m_metrics.descent = key.height - m_metrics.ascent;
    }
    const double scale = em / p.units_per_em;
    m_metrics.internal_leading = std::max(0, m_metrics.height - Round(em));
    m_metrics.external_leading = Round(p.line_gap * scale);
    m_metrics.average_width = std::max(1, Round(p.average_width * scale));
    m_metrics.max_width = std::max(1, Round(p.max_advance * scale));
    m_metrics.underline_thickness = std::max(1, Round(p.underline_thickness * scale));
    // The underline stays at least one row below the baseline and, where the descent has room,
    // above the last row of the cell.
    m_metrics.underline_offset =
        std::clamp(Round(-p.underline_position * scale), 1, std::max(1, m_metrics.descent - 1));
    m_fallbackAdvance = m_metrics.average_width;

    if (m_face) {
        // An em of 12 pixels is passed as 12 * 64 = 768. The lower bound keeps a tiny em from
        // rounding to zero, which FreeType does not take as a size.
        const auto size = static_cast<FT_F26Dot6>(std::max(1L, std::lround(em * kFixedOne)));
        if (FT_Set_Char_Size(m_face.get(), 0, size, kDotsPerInch, kDotsPerInch) != 0) {
            // Once the face is dropped the strike behaves as one without a font file: the metrics
            // stay, and characters get the fallback advance.
            m_face.reset();
            return;
        }
        if (key.italic) {
            // The matrix adds a fifth of y to x, so a point 10 rows above the baseline moves 2
            // pixels right. Horizontal advances have no y part and keep their width.
            FT_Matrix shear{kUnit, kItalicShear, 0, kUnit};
            FT_Set_Transform(m_face.get(), &shear, nullptr);
        }
    }
}

// Members are destroyed in reverse order of declaration, so the face goes before the file bytes
// and the library it depends on.
FontStrike::~FontStrike() = default;

// Call with m_lock held. The result is cached whatever its source, including the 0 for a glyph
// that fails to load.
int FontStrike::AdvanceLocked(char32_t c) {
    auto it = m_advances.find(c);
    if (it != m_advances.end())
        return it->second;
    int advance = m_fallbackAdvance;
    if (m_face) {
        const FT_UInt index = FT_Get_Char_Index(m_face.get(), c);
        // Advances are in 64ths of a pixel and rounded to the nearest whole one: 470 gives (470 +
        // 32) / 64 = 7, and 480 gives 8.
        advance = FT_Load_Glyph(m_face.get(), index, FT_LOAD_DEFAULT) == 0
                      ? static_cast<int>((m_face->glyph->advance.x + kFixedOne / 2) / kFixedOne)
                      : 0;
    }
    m_advances.emplace(c, advance);
    return advance;
}

// Call with m_lock held and m_face set; Glyphs checks the face first. The two renderings have
// separate caches because their coverage differs for the same character.
std::shared_ptr<const GlyphBitmap> FontStrike::RenderLocked(char32_t c, GlyphRendering rendering) {
    auto& cache = rendering == GlyphRendering::Smooth ? m_smooth : m_threshold;
    auto it = cache.find(c);
    if (it != cache.end())
        return it->second;
    std::shared_ptr<const GlyphBitmap> result;
    // The glyph is loaded with the same hinting for both renderings, so advances agree.
    const FT_UInt index = FT_Get_Char_Index(m_face.get(), c);
    const FT_Render_Mode mode =
        rendering == GlyphRendering::Smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    if (FT_Load_Glyph(m_face.get(), index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(m_face->glyph, mode) == 0) {
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& source = slot->bitmap;
        if (source.width > 0 && source.rows > 0) {
            auto glyph = std::make_shared<GlyphBitmap>();
            glyph->left = slot->bitmap_left;
            glyph->top = slot->bitmap_top;
            glyph->width = static_cast<int>(source.width);
            glyph->rows = static_cast<int>(source.rows);
            glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->rows);
            // A negative pitch means the rows lie bottom-up in the buffer. With 10 rows and a
            // pitch of -4, row 0 is read from offset 9 * 4 = 36, so the copy comes out top-down
            // either way.
            const int pitch = std::abs(source.pitch);
            for (int r = 0; r < glyph->rows; ++r) {
                const unsigned char* line =
                    source.buffer +
                    static_cast<std::size_t>(source.pitch >= 0 ? r : glyph->rows - 1 - r) * pitch;
                BYTE* out = glyph->coverage.data() + static_cast<std::size_t>(r) * glyph->width;
                // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: x = 10
                // tests 0x20 in byte 1. Both formats end up as one byte per pixel.
                for (int x = 0; x < glyph->width; ++x) {
                    if (source.pixel_mode == FT_PIXEL_MODE_MONO)
                        out[x] = (line[x / 8] & (0x80 >> (x % 8))) ? 0xFF : 0x00;
                    else
                        out[x] = line[x];
                }
            }
            result = std::move(glyph);
        }
    }
    // A null result is stored too, so a space or a glyph that failed is not rendered again.
    cache.emplace(c, result);
    return result;
}

std::vector<int> FontStrike::Advances(std::u32string_view text) {
    std::vector<int> advances;
    advances.reserve(text.size());
    std::lock_guard guard(m_lock);
    for (char32_t c : text)
        advances.push_back(AdvanceLocked(c));
    return advances;
}

// Gives one entry per character of the text, in order; repeated characters share one bitmap.
std::vector<Glyph> FontStrike::Glyphs(std::u32string_view text, GlyphRendering rendering) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    std::lock_guard guard(m_lock);
    for (char32_t c : text) {
        Glyph g;
        g.advance = AdvanceLocked(c);
        if (m_face)
            g.bitmap = RenderLocked(c, rendering);
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

} // namespace ce
