// Fuzzes the image pack reader: the directory, every block's bounds, the PNG decoder and the mask
// inflation. The first byte picks what the rest is taken as, so that the decoder and the inflater are
// reached directly too and not only through a directory that happens to point at them.

#include "support/ImagePackReader.h"
#include "support/MemoryPackSource.h"
#include "support/PngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// Enough entries to cover duplicates and interleaving without letting one input decode for long.
constexpr int kMaxEntries = 64;
constexpr std::size_t kMaskPixels = 64 * 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        support::MemoryPackSource source(rest);
        support::ImagePackReader reader(source);
        int entries = 0;
        while (const auto entry = reader.Next()) {
            if (++entries > kMaxEntries)
                break;
            if (const auto picture = reader.Load(*entry)) {
                // A loaded picture holds exactly its rows, and a mask at least one byte per pixel.
                const auto& p = picture->picture;
                if (p.rows.size() != static_cast<std::size_t>(p.width) * p.height * 3)
                    __builtin_trap();
                if (picture->mask_state != support::MaskState::Whole && !picture->mask.empty())
                    __builtin_trap();
                if (picture->mask_state == support::MaskState::Whole &&
                    picture->mask.size() < static_cast<std::size_t>(p.width) * p.height)
                    __builtin_trap();
            }
        }
        break;
    }
    case 1:
        if (const auto picture = support::DecodePng(rest))
            if (picture->rows.size() != static_cast<std::size_t>(picture->width) * picture->height * 3)
                __builtin_trap();
        break;
    default:
        if (const auto mask = support::ImagePackReader::InflateMask(rest, kMaskPixels))
            if (mask->size() > support::kMaxMaskBytes || mask->size() < kMaskPixels)
                __builtin_trap();
        break;
    }
    return 0;
}
