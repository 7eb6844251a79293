#include "support/ChannelSwap.h"

#include <cstring>
#include <utility>

namespace support {

namespace {

constexpr std::size_t kPixelBytes = 3;
// Five pixels fit in sixteen bytes with one to spare, which the shuffle leaves where it is.
constexpr std::size_t kBlockBytes = 16;
constexpr std::size_t kBlockStep = 15;

using Block = std::uint8_t __attribute__((vector_size(kBlockBytes)));

// The decoder hands out rows of pictures that fill the screen, so this runs over every pixel a skin
// loads. Where the processor has a byte shuffle it does five pixels at once; elsewhere the same code
// is compiled without it and stays correct.
[[gnu::always_inline]] inline std::size_t SwapBlocks(std::uint8_t* row, std::size_t bytes) {
    if (bytes < kBlockBytes)
        return 0;
    // Blocks overlap by their spare byte, so each is read before the one behind it is written back:
    // reading bytes that an overlapping write has not yet put in the cache stalls the processor.
    Block block;
    std::memcpy(&block, row, kBlockBytes);
    for (std::size_t at = 0;; at += kBlockStep) {
        const bool last = at + kBlockStep + kBlockBytes > bytes;
        Block next{};
        if (!last)
            std::memcpy(&next, row + at + kBlockStep, kBlockBytes);
        block = __builtin_shufflevector(block, block, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
        std::memcpy(row + at, &block, kBlockBytes);
        if (last)
            return at + kBlockStep;
        block = next;
    }
}

#if defined(__x86_64__)
[[gnu::target("ssse3")]] std::size_t SwapBlocksWithShuffle(std::uint8_t* row, std::size_t bytes) {
    return SwapBlocks(row, bytes);
}
#endif

// Chosen once at run time rather than by the loader, which would run the choice before a
// sanitizer's runtime is ready.
std::size_t SwapBlocksHere(std::uint8_t* row, std::size_t bytes) {
#if defined(__x86_64__)
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    if (shuffle)
        return SwapBlocksWithShuffle(row, bytes);
#endif
    return SwapBlocks(row, bytes);
}

} // namespace

void SwapRedAndBlue(std::span<std::uint8_t> rgbRow) {
    const std::size_t bytes = rgbRow.size() - rgbRow.size() % kPixelBytes;
    std::size_t at = SwapBlocksHere(rgbRow.data(), bytes);
    for (; at < bytes; at += kPixelBytes)
        std::swap(rgbRow[at], rgbRow[at + 2]);
}

} // namespace support
