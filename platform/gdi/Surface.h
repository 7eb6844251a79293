#pragma once
// A 24-bit picture laid out as the platform's DIB sections are: blue, green and red bytes, the bottom
// row first in memory, every row padded to a multiple of four bytes. DIB sections, compatible bitmaps
// and the windows' drawing surfaces are all Surfaces, so a program that writes the bits of its section
// sees them in every blit, and a blit that needs no raster work copies whole rows.
//
// Coordinates are the platform's: (0, 0) is the top-left pixel, y grows downwards.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace ce {

class Surface {
    // Leaves the bytes of a vector grown by size alone as the memory holds them, so that a picture
    // whose every byte is about to be written costs no pass that clears it first.
    template <typename T>
    struct UnsetAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UnsetAllocator<U>;
        };
        UnsetAllocator() = default;
        template <typename U>
        UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
        template <typename U>
        void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
            ::new (static_cast<void*>(place)) U;
        }
        template <typename U, typename... Args>
        void construct(U* place, Args&&... args) {
            ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };

public:
    static constexpr int kBytesPerPixel = 3;
    static constexpr int kRowAlignment = 4;

    // The pixel bytes, which a surface can take over from one that went before (SectionMemory).
    using Storage = std::vector<BYTE, UnsetAllocator<BYTE>>;
    // What a new picture's bytes hold: black, or whatever the memory held before, for a caller that
    // writes every byte before anything reads one (a decoder).
    enum class Contents { Black, Unset };

    // Sizes below 1 give an empty surface of that side 0.
    Surface(int width, int height, Contents contents = Contents::Black);
    // The same, on `storage`'s memory, which it grows or shrinks to fit.
    Surface(int width, int height, Contents contents, Storage storage);

    // The memory of the pixels, leaving this surface empty.
    Storage TakeStorage();

    static constexpr int StrideFor(int width) {
        return (width * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    std::span<BYTE> bits() { return m_bits; }
    std::span<const BYTE> bits() const { return m_bits; }

    // The bytes of row y (counted from the top), width × 3 of them followed by the padding.
    BYTE* row(int y) { return m_bits.data() + static_cast<std::size_t>(m_height - 1 - y) * m_stride; }
    const BYTE* row(int y) const {
        return m_bits.data() + static_cast<std::size_t>(m_height - 1 - y) * m_stride;
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Unchecked: the caller keeps x and y inside the picture.
    COLORREF pixel(int x, int y) const {
        const BYTE* p = row(y) + x * kBytesPerPixel;
        return RGB(p[2], p[1], p[0]);
    }
    void set_pixel(int x, int y, COLORREF colour) {
        BYTE* p = row(y) + x * kBytesPerPixel;
        p[0] = GetBValue(colour);
        p[1] = GetGValue(colour);
        p[2] = GetRValue(colour);
    }
    void Fill(COLORREF colour);
    // Copies the pixels of `area` (clipped to both pictures) from a picture laid out the same way.
    void CopyArea(const Surface& from, const RECT& area);

    bool operator==(const Surface&) const = default;

private:
    int m_width;
    int m_height;
    int m_stride;
    Storage m_bits;
};

} // namespace ce
