#pragma once
// The pictures of one image list: same-sized 24-bit images, each with a mask of its transparent
// pixels, and drawing one onto a canvas. Several threads (and, for the shell's lists, several
// processes) may use one list at once, so every call holds the list's own lock; it is innermost, like
// the drawing state's locks.

#include "platform/gdi/Canvas.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Bitmap.h"
#include "platform/kernel/Types.h"

#include <mutex>
#include <optional>
#include <vector>

namespace ce {

class ImageListData {
public:
    enum class Sharing { Private, Shared };

    ImageListData(int cx, int cy, UINT flags, DWORD owner, Sharing sharing);

    int cx() const { return m_cx; }
    int cy() const { return m_cy; }
    DWORD owner() const { return m_owner; }
    bool shared() const { return m_sharing == Sharing::Shared; }

    int Count() const;
    // Cuts the bitmap into images of the list's width; the first new index, or -1.
    int AddBitmap(const Bitmap& image, const Bitmap* mask, std::optional<COLORREF> maskColour);
    // Replaces image `index` (or adds one when it is -1); the index, or -1.
    int ReplaceWithIcon(int index, const Icon& icon);
    bool Remove(int index); // -1: every image
    COLORREF SetBackground(COLORREF colour);
    COLORREF background() const;

    // Image `index` with its top-left at logical (x, y) of `canvas`; false for a bad index.
    bool Draw(int index, Canvas& canvas, int x, int y, UINT style, COLORREF highlight) const;
    // The image as an icon's two pictures: false for a bad index.
    bool IconPictures(int index, MonoSurface& mask, Surface& colour) const;

private:
    struct Picture {
        std::vector<COLORREF> colour; // cx * cy, row by row
        std::vector<BYTE> clear;      // 1 where the image is transparent
    };

    const int m_cx;
    const int m_cy;
    const bool m_masked;
    const DWORD m_owner;
    const Sharing m_sharing;
    mutable std::mutex m_lock;
    std::vector<Picture> m_pictures;
    COLORREF m_background;
};

} // namespace ce
