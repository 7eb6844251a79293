/*
 * Turns bitmaps and icons into same-sized arrays of colours and clear flags, then paints them onto
 * a canvas or writes them out as an icon's two pictures. Adding and replacing build their pictures
 * before taking the lock, which works because the size and the mask setting are const; the lock
 * guards the row of pictures and the background colour. A picture's two arrays share one index, y
 * * cx + x. An image's index is its place in the row, so a removal shifts the indexes after it.
 */
#include "platform/user/ImageListData.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ImageList.h"

#include <algorithm>
#include <utility>

namespace ce {

namespace {

// Works on the three low bytes one at a time and truncates: 0 under 255 at 50 percent gives 12750
// / 100 = 127. The top byte of the result is zero.
COLORREF Mix(COLORREF under, COLORREF over, int overPercent) {
    auto channel = [&](int shift) {
        const int a = static_cast<int>((under >> shift) & 0xFF);
        const int b = static_cast<int>((over >> shift) & 0xFF);
        return static_cast<COLORREF>((a * (100 - overPercent) + b * overPercent) / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

COLORREF BitmapPixel(const Bitmap& bitmap, int x, int y) {
    if (bitmap.mono())
        return bitmap.mono_surface()->pixel(x, y);
    return bitmap.surface()->pixel(x, y);
}

} // namespace

ImageListData::ImageListData(int cx, int cy, UINT flags, DWORD owner, Sharing sharing)
    : m_cx(cx), m_cy(cy), m_masked((flags & ILC_MASK) != 0), m_owner(owner), m_sharing(sharing),
      m_background(CLR_NONE) {}

int ImageListData::Count() const {
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_pictures.size());
}

int ImageListData::AddBitmap(const Bitmap& image, const Bitmap* mask, std::optional<COLORREF> maskColour) {
    // A 40-wide bitmap in a 16-wide list gives 40 / 16 = 2 images and loses its last 8 columns; a
    // 10-wide one still gives one image, with columns 10 to 15 left black.
    const int count = std::max(1, image.width() / m_cx);
    std::vector<Picture> added;
    for (int n = 0; n < count; ++n) {
        Picture picture;
        picture.colour.assign(static_cast<std::size_t>(m_cx * m_cy), RGB(0, 0, 0));
        picture.clear.assign(static_cast<std::size_t>(m_cx * m_cy), 0);
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x) {
                const int sx = n * m_cx + x;
                // Places beyond the bitmap keep the opaque black assigned above, even when the
                // mask colour is black.
                if (sx >= image.width() || y >= image.height())
                    continue;
                const auto at = static_cast<std::size_t>(y * m_cx + x);
                const COLORREF colour = BitmapPixel(image, sx, y);
                picture.colour[at] = colour;
                // Without a mask of its own, a list draws every image whole.
                if (!m_masked)
                    continue;
                // White in the mask means clear. A pixel the mask does not reach falls to the mask
                // colour if there is one, and otherwise stays opaque.
                if (mask && sx < mask->width() && y < mask->height())
                    picture.clear[at] = BitmapPixel(*mask, sx, y) == RGB(0xFF, 0xFF, 0xFF) ? 1 : 0;
                else if (maskColour)
                    picture.clear[at] = colour == *maskColour ? 1 : 0;
            }
        added.push_back(std::move(picture));
    }
    std::lock_guard guard(m_lock);
    // Reading the size and appending under one lock keeps the new images consecutive from the
    // index returned.
    const int first = static_cast<int>(m_pictures.size());
    m_pictures.insert(m_pictures.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return first;
}

int ImageListData::ReplaceWithIcon(int index, const Icon& icon) {
    Picture picture;
    picture.colour.assign(static_cast<std::size_t>(m_cx * m_cy), RGB(0, 0, 0));
    picture.clear.assign(static_cast<std::size_t>(m_cx * m_cy), 0);
    const int width = icon.width();
    const int height = icon.height();
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x) {
            // Nearest pixel of the icon at the list's size.
            const int sx = x * width / m_cx;
            // Integer division keeps the row inside the icon: a 32-high icon in a 16-high list is
            // read at rows 0, 2 and so on up to 15 * 32 / 16 = 30.
            const int sy = y * height / m_cy;
            const bool maskBit = icon.mask()->bit(sx, sy);
            // An icon without a colour picture has its image in the mask, below the mask proper:
            // with a height of 32, row 5 of the image is mask row 37.
            COLORREF colour;
            if (icon.colour())
                colour = icon.colour()->pixel(sx, sy);
            else
                colour = icon.mask()->bit(sx, sy + height) ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
            const auto at = static_cast<std::size_t>(y * m_cx + x);
            // Where the icon's mask keeps the screen, the image is clear (an inverting pixel too).
            picture.colour[at] = maskBit ? RGB(0, 0, 0) : colour;
            // In a list without masks these pixels stay opaque and draw as black.
            picture.clear[at] = maskBit && m_masked ? 1 : 0;
        }
    std::lock_guard guard(m_lock);
    if (index == -1) {
        m_pictures.push_back(std::move(picture));
        return static_cast<int>(m_pictures.size()) - 1;
    }
    if (index < 0 || index >= static_cast<int>(m_pictures.size()))
        return -1;
    m_pictures[static_cast<std::size_t>(index)] = std::move(picture);
    return index;
}

bool ImageListData::Remove(int index) {
    std::lock_guard guard(m_lock);
    if (index == -1) {
        m_pictures.clear();
        return true;
    }
    if (index < 0 || index >= static_cast<int>(m_pictures.size()))
        return false;
    m_pictures.erase(m_pictures.begin() + index);
    return true;
}

COLORREF ImageListData::SetBackground(COLORREF colour) {
    std::lock_guard guard(m_lock);
    return std::exchange(m_background, colour);
}

COLORREF ImageListData::background() const {
    std::lock_guard guard(m_lock);
    return m_background;
}

bool ImageListData::Draw(int index, Canvas& canvas, int x, int y, UINT style, COLORREF highlight) const {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= static_cast<int>(m_pictures.size()))
        return false;
    const Picture& picture = m_pictures[static_cast<std::size_t>(index)];
    // CLR_DEFAULT counts as no background here, just like CLR_NONE: clear pixels then leave the
    // canvas as it was.
    const bool useBackground = !(style & ILD_TRANSPARENT) && m_background != CLR_NONE && m_background != CLR_DEFAULT;
    const int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    for (int j = 0; j < m_cy; ++j)
        for (int i = 0; i < m_cx; ++i) {
            const auto at = static_cast<std::size_t>(j * m_cx + i);
            const bool clear = picture.clear[at] != 0;
            // Tested first, so neither the background nor a blend affects a mask drawing.
            if (style & ILD_MASK) {
                canvas.SetPixel(x + i, y + j, clear ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0));
                continue;
            }
            if (clear && !useBackground)
                continue;
            COLORREF colour = clear ? m_background : picture.colour[at];
            // Only the image's own pixels are tinted, not the background filled in behind them.
            if (blend && !clear)
                colour = Mix(colour, highlight, blend);
            canvas.SetPixel(x + i, y + j, colour);
        }
    return true;
}

bool ImageListData::IconPictures(int index, MonoSurface& mask, Surface& colour) const {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= static_cast<int>(m_pictures.size()))
        return false;
    const Picture& picture = m_pictures[static_cast<std::size_t>(index)];
    for (int j = 0; j < m_cy; ++j)
        for (int i = 0; i < m_cx; ++i) {
            const auto at = static_cast<std::size_t>(j * m_cx + i);
            // A set mask bit over black is how an icon leaves the screen unchanged, so a clear
            // pixel needs both.
            mask.set_bit(i, j, picture.clear[at] != 0);
            colour.set_pixel(i, j, picture.clear[at] ? RGB(0, 0, 0) : picture.colour[at]);
        }
    return true;
}

} // namespace ce
