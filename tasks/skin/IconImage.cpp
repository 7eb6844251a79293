/*
 * Turns an icon into a mask and a colour bitmap once, then draws it from those as often as needed.
 * The constructor renders the icon over white for the mask and over black for the colours, and
 * reads both back as bytes through a 24-bit scratch section. Draw copies the target's area into
 * that same section, combines it with the bytes and copies the result back. When the section, the
 * bytes or the target's depth do not allow this, two raster blits give the result instead. Images
 * made by Share use one set of pictures, scratch section included.
 */
#include "tasks/skin/IconImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace taskwarden {

namespace {

constexpr int kTrueColour = 24;

// A memory DC that puts back what it displaced and goes away with its scope.
class SelectedDc {
public:
    SelectedDc(ce::HDC compatible, ce::HBITMAP bitmap)
        : m_dc(ce::CreateCompatibleDC(compatible)), m_previous(ce::SelectObject(m_dc, bitmap)) {}
    ~SelectedDc() {
        // The bitmap has to leave the DC before it can be deleted or selected into another DC, so
        // the old object goes back first.
        ce::SelectObject(m_dc, m_previous);
        ce::DeleteDC(m_dc);
    }
    SelectedDc(const SelectedDc&) = delete;
    SelectedDc& operator=(const SelectedDc&) = delete;
    ce::HDC dc() const { return m_dc; }

private:
    // Declared before m_previous because members are initialised in this order, and the select
    // needs the DC.
    ce::HDC m_dc;
    ce::HGDIOBJ m_previous;
};

void FillWith(ce::HDC dc, int width, int height, int stockBrush) {
    const ce::RECT all{0, 0, width, height};
    ce::FillRect(dc, &all, static_cast<ce::HBRUSH>(ce::GetStockObject(stockBrush)));
}

std::size_t SectionBytes(int width, int height) {
    // DIB rows are padded to a multiple of four bytes. A width of 17 gives 51 bytes of pixels and
    // a stride of 52, so 17 by 16 takes 832 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    return stride * static_cast<std::size_t>(height);
}

// under = (under & mask) | colour, eight bytes at a time where it can.
void Combine(std::span<ce::BYTE> under, std::span<const ce::BYTE> mask, std::span<const ce::BYTE> colour) {
    // The three spans must be equally long, since only the length of `under` is tested; Draw
    // checks this beforehand. The words go through memcpy, so no span needs eight-byte alignment.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    std::size_t k = 0;
    for (; k + kWord <= under.size(); k += kWord) {
        std::uint64_t u, m, c;
        std::memcpy(&u, under.data() + k, kWord);
        std::memcpy(&m, mask.data() + k, kWord);
        std::memcpy(&c, colour.data() + k, kWord);
        u = (u & m) | c;
        std::memcpy(under.data() + k, &u, kWord);
    }
    // The remaining bytes when the size is no multiple of eight: 52 bytes are six words and four
    // single bytes.
    for (; k < under.size(); ++k)
        under[k] = static_cast<ce::BYTE>((under[k] & mask[k]) | colour[k]);
}

} // namespace

// The icon's two bitmaps, the same pictures as bytes laid out as a DIB section's, and a section of
// the icon's size that holds what lies under the icon while the two are combined with it.
class IconImage::Pictures {
public:
    Pictures(ce::HICON icon, int width, int height, ce::HDC screen);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The scratch section is not asked for, because Draw can do without it.
    bool made() const { return m_colour && m_mask; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void Draw(ce::HDC dc, int x, int y);

private:
    std::span<ce::BYTE> Scratch() { return {static_cast<ce::BYTE*>(m_scratchBits), SectionBytes(m_width, m_height)}; }
    std::vector<ce::BYTE> ReadBack(ce::HDC from);
    void DrawWithRasterOps(ce::HDC dc, int x, int y) const;

    int m_width;
    int m_height;
    ce::HBITMAP m_colour;
    ce::HBITMAP m_mask;
    std::vector<ce::BYTE> m_colourBytes;
    std::vector<ce::BYTE> m_maskBytes;
    ce::HBITMAP m_scratch;
    void* m_scratchBits = nullptr;
    // Keeps the scratch section selected for the life of the pictures, so a draw needs no new DC.
    ce::HDC m_scratchDc;
    ce::HGDIOBJ m_scratchPrevious;
};

IconImage::Pictures::Pictures(ce::HICON icon, int width, int height, ce::HDC screen)
    : m_width(width), m_height(height) {
    m_colour = ce::CreateCompatibleBitmap(screen, width, height);
    m_mask = ce::CreateCompatibleBitmap(screen, width, height);
    ce::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(ce::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes a bottom-up section. Mask, colours and background all pass through
    // this one section, so their rows line up whatever the order.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kTrueColour;
    info.bmiHeader.biCompression = ce::BI_RGB;
    m_scratch = ce::CreateDIBSection(screen, &info, ce::DIB_RGB_COLORS, &m_scratchBits, ce::HANDLE{}, 0);
    if (m_scratch) {
        m_scratchDc = ce::CreateCompatibleDC(screen);
        m_scratchPrevious = ce::SelectObject(m_scratchDc, m_scratch);
    }
    const ce::HBITMAP mono = ce::CreateBitmap(width, height, 1, 1, nullptr);
    {
        // The icon over white on one bit: white wherever the background would show.
        SelectedDc monoDc(screen, mono);
        FillWith(monoDc.dc(), width, height, ce::WHITE_BRUSH);
        ce::DrawIconEx(monoDc.dc(), 0, 0, icon, width, height, 0, ce::HBRUSH{}, ce::DI_NORMAL);
        SelectedDc maskDc(screen, m_mask);
        // A blit from one bit to colour turns 0 bits into the text colour and 1 bits into the
        // background colour of the destination DC. The icon's shape thus becomes black, which AND
        // clears, and its surroundings white, which AND keeps.
        ce::SetTextColor(maskDc.dc(), ce::RGB(0, 0, 0));
        ce::SetBkColor(maskDc.dc(), ce::RGB(255, 255, 255));
        ce::BitBlt(maskDc.dc(), 0, 0, width, height, monoDc.dc(), 0, 0, ce::SRCCOPY);
        SelectedDc colourDc(screen, m_colour);
        // Black around the icon leaves the background unchanged when the colours are OR-ed in.
        FillWith(colourDc.dc(), width, height, ce::BLACK_BRUSH);
        ce::DrawIconEx(colourDc.dc(), 0, 0, icon, width, height, 0, ce::HBRUSH{}, ce::DI_NORMAL);
        // Both read-backs overwrite the same scratch section, so each returns its own copy of the
        // bytes.
        m_maskBytes = ReadBack(maskDc.dc());
        m_colourBytes = ReadBack(colourDc.dc());
    }
    // Deleted after the block, when monoDc has let go of it.
    ce::DeleteObject(mono);
}

IconImage::Pictures::~Pictures() {
    // The section is taken out of its DC and the DC deleted before the bitmaps are, since a
    // selected bitmap cannot be deleted.
    if (m_scratchDc) {
        ce::SelectObject(m_scratchDc, m_scratchPrevious);
        ce::DeleteDC(m_scratchDc);
    }
    for (const ce::HBITMAP bitmap : {m_scratch, m_colour, m_mask})
        if (bitmap)
            ce::DeleteObject(bitmap);
}

std::vector<ce::BYTE> IconImage::Pictures::ReadBack(ce::HDC from) {
    // An empty result fails the size test in Draw, which then takes the raster path.
    if (!m_scratchDc || !ce::BitBlt(m_scratchDc, 0, 0, m_width, m_height, from, 0, 0, ce::SRCCOPY))
        return {};
    const std::span<ce::BYTE> bytes = Scratch();
    return {bytes.begin(), bytes.end()};
}

void IconImage::Pictures::Draw(ce::HDC dc, int x, int y) {
    const std::span<ce::BYTE> under = Scratch();
    // The byte counts are compared because a failed read-back leaves its vector empty.
    const bool prepared = m_scratchDc && m_colourBytes.size() == under.size() && m_maskBytes.size() == under.size();
    // A target of another depth would need its pixels converted on the way in and out. The blit
    // stands last because it also fetches the background, which is needed only once the other
    // tests have passed.
    if (!prepared || ce::GetDeviceCaps(dc, ce::BITSPIXEL) != kTrueColour ||
        !ce::BitBlt(m_scratchDc, 0, 0, m_width, m_height, dc, x, y, ce::SRCCOPY)) {
        DrawWithRasterOps(dc, x, y);
        return;
    }
    // The same AND and OR as the two blits, byte for byte. Parts of the area off the target hold
    // what an earlier draw left, and the copy back clips them away again.
    Combine(under, m_maskBytes, m_colourBytes);
    ce::BitBlt(dc, x, y, m_width, m_height, m_scratchDc, 0, 0, ce::SRCCOPY);
}

void IconImage::Pictures::DrawWithRasterOps(ce::HDC dc, int x, int y) const {
    {
        // The mask has to go first: it blacks out the icon's shape, and the OR then fills it. In
        // the other order the AND would wipe out the colours just drawn.
        SelectedDc mask(dc, m_mask);
        ce::BitBlt(dc, x, y, m_width, m_height, mask.dc(), 0, 0, ce::SRCAND);
    }
    SelectedDc colour(dc, m_colour);
    ce::BitBlt(dc, x, y, m_width, m_height, colour.dc(), 0, 0, ce::SRCPAINT);
}

IconImage::IconImage(ce::HICON icon, int width, int height, ce::HDC screen, IconSize size) {
    if (!icon)
        return;
    // Halved by integer division, so 17 becomes 8. The icon is then drawn at that size, not
    // cropped.
    if (size == IconSize::Half) {
        width /= 2;
        height /= 2;
    }
    m_pictures = std::make_shared<Pictures>(icon, width, height, screen);
    // Without both bitmaps the image counts as empty, so its size is 0 by 0 and Draw does nothing.
    if (!m_pictures->made())
        m_pictures.reset();
    // The pictures hold their own pixels by now, so the handle is no longer needed, whether or not
    // they were made.
    ce::DestroyIcon(icon);
}

IconImage IconImage::Share() const { return IconImage(m_pictures); }

int IconImage::width() const { return m_pictures ? m_pictures->width() : 0; }

int IconImage::height() const { return m_pictures ? m_pictures->height() : 0; }

// Const for the image, yet it writes to the scratch section shared with its copies, so two threads
// must not draw them at once.
void IconImage::Draw(ce::HDC dc, int x, int y) const {
    if (m_pictures)
        m_pictures->Draw(dc, x, y);
}

} // namespace taskwarden
