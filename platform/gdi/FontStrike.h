#pragma once
// One font at one size: a FreeType face of the font file, the platform's text metrics for the size
// asked, and the glyphs drawn so far. Advances do not depend on how a glyph is rendered, so text is
// measured the same on every DC. Several threads may draw with one strike; the face and the caches
// are used under its lock, and the glyph bitmaps handed out never change.

#include "platform/kernel/Types.h"

#include <compare>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace ce {

struct FontMetrics {
    int height = 0; // ascent + descent: the cell
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0; // height less the em size
    int external_leading = 0;
    int average_width = 0;
    int max_width = 0;
    int underline_offset = 0; // rows below the baseline
    int underline_thickness = 1;
};

// Coverage 0 to 255 per pixel, rows top-down; `left` and `top` place it from the pen position on the
// baseline (top counts upwards).
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<BYTE> coverage;
};

enum class GlyphRendering { Smooth, Threshold };

struct Glyph {
    int advance = 0;
    std::shared_ptr<const GlyphBitmap> bitmap; // null for a glyph without ink
};

class FontStrike {
public:
    struct Key {
        bool bold = false;
        bool italic = false;
        LONG height = 0; // the platform's rule: negative = em size, positive = cell height
        auto operator<=>(const Key&) const = default;
    };

    // Without a font file the strike still measures (with the proportions of the usual face) but
    // draws nothing.
    FontStrike(std::shared_ptr<FT_LibraryRec_> library, std::shared_ptr<const std::vector<BYTE>> file,
               Key key);
    ~FontStrike();
    FontStrike(const FontStrike&) = delete;
    FontStrike& operator=(const FontStrike&) = delete;

    const Key& key() const { return m_key; }
    const FontMetrics& metrics() const { return m_metrics; }
    bool has_face() const { return m_face != nullptr; }

    std::vector<int> Advances(std::u32string_view text);
    std::vector<Glyph> Glyphs(std::u32string_view text, GlyphRendering rendering);

private:
    struct FaceDeleter {
        void operator()(FT_FaceRec_* face) const;
    };
    int AdvanceLocked(char32_t c);
    std::shared_ptr<const GlyphBitmap> RenderLocked(char32_t c, GlyphRendering rendering);

    Key m_key;
    std::shared_ptr<FT_LibraryRec_> m_library;       // outlives the face
    std::shared_ptr<const std::vector<BYTE>> m_file; // the face reads from it
    std::unique_ptr<FT_FaceRec_, FaceDeleter> m_face;
    FontMetrics m_metrics;
    int m_fallbackAdvance = 0;

    std::mutex m_lock;
    std::unordered_map<char32_t, int> m_advances;
    std::unordered_map<char32_t, std::shared_ptr<const GlyphBitmap>> m_smooth;
    std::unordered_map<char32_t, std::shared_ptr<const GlyphBitmap>> m_threshold;
};

} // namespace ce
