/*
 * Builds skin pictures as bottom-up 24-bit bitmaps with an optional mask, from a colour, RGB rows,
 * a screen area, PNG data or another picture, and draws them plain or blended over what is already
 * there. New bitmaps come from CreateSection, which first frees the old one together with any DC
 * holding it. A pack is loaded either for one picture, where the first entry with the id decides,
 * or for a whole table, where TableLoad decodes or copies the wanted entries within one pixel
 * budget and gathers the problems met.
 */
#include "support/SkinImage.h"

#include "support/FilePackSource.h"
#include "support/ImagePackReader.h"
#include "support/MaskBlend.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace support {

namespace {

constexpr int kRowAlignment = 4;
constexpr int kBitsPerPixel = 24;
constexpr int kBytesPerPixel = 3;
constexpr ce::LONG kPixelsPerMetre = 3780;

// Rounds up to a multiple of four pixels, so that at three bytes each a row ends on the four-byte
// boundary a DIB requires: width 5 becomes 8 pixels, 24 bytes.
int RowPixels(int width) {
    return (width + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// A DC for one blit, deleted when the blit is done.
class TemporaryDC {
public:
    explicit TemporaryDC(ce::HBITMAP bitmap) : m_dc(ce::CreateCompatibleDC(ce::HDC{})) {
        if (m_dc)
            m_previous = ce::SelectObject(m_dc, bitmap);
    }
    ~TemporaryDC() {
        if (!m_dc)
            return;
        // The old object goes back in first, because a bitmap still selected into a DC cannot be
        // deleted by its owner later.
        ce::SelectObject(m_dc, m_previous);
        ce::DeleteDC(m_dc);
    }
    TemporaryDC(const TemporaryDC&) = delete;
    TemporaryDC& operator=(const TemporaryDC&) = delete;
    ce::HDC get() const { return m_dc; }

private:
    ce::HDC m_dc;
    ce::HGDIOBJ m_previous{};
};

// The screen's DC, held for a whole table load instead of once per picture.
class ScreenDC {
public:
    ScreenDC() : m_dc(ce::GetDC(ce::HWND{})) {}
    ~ScreenDC() {
        if (m_dc)
            ce::ReleaseDC(ce::HWND{}, m_dc);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    ce::HDC get() const { return m_dc; }

private:
    ce::HDC m_dc;
};

// The width and height of the box between two inclusive corners, or nothing when either is not a
// positive int.
bool InclusiveSize(int left, int top, int right, int bottom, int& width, int& height) {
    // Counted in 64 bits because the difference of two ints can leave the int range. Corners 10
    // and 19 give 10 pixels; a right edge one short of the left gives 0 and is refused.
    const std::int64_t w = std::int64_t{right} - left + 1, h = std::int64_t{bottom} - top + 1;
    if (w <= 0 || h <= 0 || w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max())
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::u16string Widen(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string Decimal(std::int64_t value) {
    return Widen(std::to_string(value));
}

} // namespace

SkinImage::~SkinImage() {
    Release();
}

// The source is left with null handles and zero sizes, so its destructor frees nothing. An open DC
// moves together with the bitmap selected into it.
SkinImage::SkinImage(SkinImage&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_rowPixels(std::exchange(other.m_rowPixels, 0)), m_bits(std::exchange(other.m_bits, nullptr)),
      m_bitmap(std::exchange(other.m_bitmap, {})), m_dc(std::exchange(other.m_dc, {})),
      m_previous(std::exchange(other.m_previous, {})), m_mask(std::move(other.m_mask)) {}

SkinImage& SkinImage::operator=(SkinImage&& other) noexcept {
    if (this != &other) {
        Release();
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_rowPixels = std::exchange(other.m_rowPixels, 0);
        m_bits = std::exchange(other.m_bits, nullptr);
        m_bitmap = std::exchange(other.m_bitmap, {});
        m_dc = std::exchange(other.m_dc, {});
        m_previous = std::exchange(other.m_previous, {});
        m_mask = std::move(other.m_mask);
    }
    return *this;
}

void SkinImage::Release() {
    m_mask.clear();
    FreeBitmap();
}

bool SkinImage::CreateBlank(int width, int height, ce::HDC dc) {
    return CreateSection(width, height, dc, Bits::Cleared);
}

// The old bitmap is gone even when this fails; the new size and handles are stored only once the
// bitmap and its bits both exist. The mask is not touched.
bool SkinImage::CreateSection(int width, int height, ce::HDC dc, Bits clearing) {
    FreeBitmap();
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    const int rowPixels = RowPixels(width);
    ce::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(ce::BITMAPINFOHEADER);
    // The bitmap is as wide as the rounded row, while m_width keeps the picture's own width. The
    // positive height below makes it bottom-up.
    info.bmiHeader.biWidth = rowPixels;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = ce::BI_RGB;
    // The side limit keeps this product within int: 2048 × 2048 × 3 is 12,582,912.
    info.bmiHeader.biSizeImage = static_cast<ce::DWORD>(rowPixels * height * kBytesPerPixel);
    info.bmiHeader.biXPelsPerMeter = kPixelsPerMetre;
    info.bmiHeader.biYPelsPerMeter = kPixelsPerMetre;
    const ce::HDC screen = dc ? ce::HDC{} : ce::GetDC(ce::HWND{});
    void* bits = nullptr;
    const ce::HBITMAP bitmap =
        clearing == Bits::Cleared
            ? ce::CreateDIBSection(dc ? dc : screen, &info, ce::DIB_RGB_COLORS, &bits, ce::HANDLE{}, 0)
            : ce::CreateDIBSectionToOverwrite(dc ? dc : screen, &info, ce::DIB_RGB_COLORS, &bits);
    if (screen)
        ce::ReleaseDC(ce::HWND{}, screen);
    if (!bitmap || !bits) {
        if (bitmap)
            ce::DeleteObject(bitmap);
        return false;
    }
    m_bitmap = bitmap;
    m_bits = static_cast<std::uint8_t*>(bits);
    m_width = width;
    m_height = height;
    m_rowPixels = rowPixels;
    return true;
}

bool SkinImage::CreateFilled(int width, int height, std::uint32_t colour) {
    if (!CreateBlank(width, height))
        return false;
    // A 24-bit DIB stores blue, green, red, so the colour's low byte is blue: 0x112233 is written
    // as the bytes 33 22 11.
    const std::uint8_t pixel[kBytesPerPixel] = {static_cast<std::uint8_t>(colour),
                                                static_cast<std::uint8_t>(colour >> 8),
                                                static_cast<std::uint8_t>(colour >> 16)};
    for (int row = 0; row < m_height; ++row)
        for (int col = 0; col < m_rowPixels; ++col)
            std::memcpy(m_bits + row * stride() + col * kBytesPerPixel, pixel, kBytesPerPixel);
    return true;
}

bool SkinImage::SetFromRgbRows(std::span<const std::uint8_t> rows, int width, int height) {
    if (width <= 0 || height <= 0 || rows.size() < static_cast<std::size_t>(width) * height * kBytesPerPixel)
        return false;
    if (!CreateBlank(width, height))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rows.data() + static_cast<std::size_t>(y) * rowBytes;
        // Turns the top-down rows over: of 10 rows, input row 0 lands in bitmap row 9. The inner
        // loop swaps red and blue on the way.
        std::uint8_t* out = m_bits + static_cast<std::ptrdiff_t>(height - 1 - y) * stride();
        for (int x = 0; x < width; ++x) {
            out[x * 3] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3];
        }
    }
    return true;
}

bool SkinImage::CaptureFrom(ce::HDC dc, int left, int top, int right, int bottom) {
    int width = 0, height = 0;
    if (!InclusiveSize(left, top, right, bottom, width, height)) {
        FreeBitmap();
        return false;
    }
    if (!CreateBlank(width, height))
        return false;
    const TemporaryDC target(m_bitmap);
    return target.get() && ce::BitBlt(target.get(), 0, 0, width, height, dc, left, top, ce::SRCCOPY);
}

// Makes the DC on first use and hands out the same one until ReleaseDC, Draw or the freeing of the
// bitmap ends it; null without a bitmap.
ce::HDC SkinImage::GetDC() {
    if (m_dc || !m_bitmap)
        return m_dc;
    m_dc = ce::CreateCompatibleDC(ce::HDC{});
    if (m_dc)
        m_previous = ce::SelectObject(m_dc, m_bitmap);
    return m_dc;
}

void SkinImage::ReleaseDC() {
    if (!m_dc)
        return;
    ce::SelectObject(m_dc, m_previous);
    ce::DeleteDC(m_dc);
    m_dc = {};
    m_previous = {};
}

bool SkinImage::Draw(ce::HDC dc, int x, int y) {
    // GDI lets a bitmap be selected into only one DC at a time, so a DC handed out by GetDC is
    // closed here and must not be used afterwards.
    ReleaseDC();
    if (!m_bitmap)
        return false;
    const TemporaryDC source(m_bitmap);
    return source.get() && ce::BitBlt(dc, x, y, m_width, m_height, source.get(), 0, 0, ce::SRCCOPY);
}

void SkinImage::DrawBlended(ce::HDC dc, int x, int y, bool useMask) {
    // The blend needs a mask byte for each pixel; with a shorter mask the picture is drawn plain.
    if (!useMask || m_mask.size() < static_cast<std::size_t>(m_width) * m_height || !m_bitmap) {
        Draw(dc, x, y);
        return;
    }
    // A picture placed so far out that its far corner leaves the int range shows nowhere.
    if (std::int64_t{x} + m_width > std::numeric_limits<int>::max() ||
        std::int64_t{y} + m_height > std::numeric_limits<int>::max())
        return;
    // Blending happens in memory: the target area is copied, the picture blended into the copy and
    // the copy drawn back in one blit. The corners are inclusive, hence the minus one: x 20 and
    // width 8 capture columns 20 to 27.
    SkinImage background;
    if (!background.CaptureFrom(dc, x, y, x + m_width - 1, y + m_height - 1))
        return;
    BlendWithMask({background.bits(), background.width(), background.height(), background.stride()},
                  {m_bits, m_width, m_height, stride()}, m_mask);
    background.Draw(dc, x, y);
}

// The DC goes before the bitmap it has selected. The mask stays: Release and DecodeFrom clear it
// themselves, and Assign replaces it.
void SkinImage::FreeBitmap() {
    ReleaseDC();
    if (m_bitmap)
        ce::DeleteObject(m_bitmap);
    m_bitmap = {};
    m_bits = nullptr;
    m_width = m_height = m_rowPixels = 0;
}

bool SkinImage::Assign(const RgbPicture& picture, std::vector<std::uint8_t> mask) {
    if (!SetFromRgbRows(picture.rows, picture.width, picture.height))
        return false;
    m_mask = std::move(mask);
    return true;
}

// The old picture and mask are dropped before anything is decoded. The decoder asks intoBitmap for
// its rows once the header is known, and an empty answer ends the decode; tooLarge then tells a
// budget refusal from other failures, such as a bitmap that could not be created.
SkinImage::Decode SkinImage::DecodeFrom(std::span<const std::uint8_t> png, std::uint64_t maxPixels,
                                        ce::HDC dc) {
    FreeBitmap();
    m_mask.clear();
    bool tooLarge = false;
    const auto intoBitmap = [this, maxPixels, dc, &tooLarge](int width, int height) {
        std::vector<std::uint8_t*> rows;
        tooLarge = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels;
        if (tooLarge || !CreateSection(width, height, dc, Bits::ToOverwrite))
            return rows;
        // The decoder writes top-down rows; the bitmap keeps them bottom-up. It writes the picture's
        // own pixels only, so the columns that round a row up to the bitmap's width are cleared here,
        // and a row it never reaches (a picture that fails half-way) is dropped with the bitmap.
        const std::size_t pictureBytes = static_cast<std::size_t>(width) * kBytesPerPixel;
        // At width 5 a bitmap row is 24 bytes and the picture's part 15, which leaves 9 to clear.
        const std::size_t paddingBytes = static_cast<std::size_t>(stride()) - pictureBytes;
        rows.resize(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = m_bits + static_cast<std::ptrdiff_t>(height - 1 - y) * stride();
            std::memset(row + pictureBytes, 0, paddingBytes);
            rows[static_cast<std::size_t>(y)] = row;
        }
        return rows;
    };
    if (DecodePngInto(png, ChannelOrder::Bgr, intoBitmap))
        return Decode::Done;
    FreeBitmap();
    return tooLarge ? Decode::TooLarge : Decode::Failed;
}

// Equal sizes give equal strides, so one copy moves the rows with their padding. `other` must be a
// different image, since CreateSection frees this one's bitmap before the copy.
bool SkinImage::CopyFrom(const SkinImage& other, ce::HDC dc) {
    if (!other.m_bitmap || !CreateSection(other.m_width, other.m_height, dc, Bits::ToOverwrite)) {
        FreeBitmap();
        return false;
    }
    std::memcpy(m_bits, other.m_bits,
                static_cast<std::size_t>(stride()) * static_cast<std::size_t>(m_height));
    m_mask = other.m_mask;
    return true;
}

// Only the first entry with this id is tried: if it cannot be read or decoded, the search stops
// and the picture ends up empty. A negative id returns at once and leaves the picture as it was.
bool SkinImage::LoadFromPack(const std::u16string& packPath, std::int32_t id) {
    if (id < 0)
        return false;
    FilePackSource source(packPath);
    ImagePackReader pack(source);
    while (source && pack.valid()) {
        const auto entry = pack.Next();
        if (!entry)
            break;
        if (entry->id != id)
            continue;
        const auto png = pack.ReadPng(*entry);
        if (!png || DecodeFrom(*png, kMaxPackPixels) != Decode::Done)
            break;
        // A damaged mask costs the blend, not the picture.
        pack.ReadMask(*entry, static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), m_mask);
        return true;
    }
    Release();
    return false;
}

namespace {

constexpr std::u16string_view kOverBudget = u"refused: the pack's pictures would pass their pixel bound";

// The bytes an entry points at; entries that agree on all of them give the same picture.
using EntryBytes = std::tuple<bool, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;

EntryBytes BytesOf(const PackEntry& entry) {
    return {entry.has_mask, entry.png_offset, entry.png_size, entry.mask_offset, entry.mask_size};
}

// One table load: the pixels it may still spend, which picture holds which entry's bytes, and what
// went wrong on the way.
class TableLoad {
public:
    TableLoad(const std::u16string& packPath, ImagePackReader& pack, ImageTable& table, ce::HDC dc)
        : m_path(packPath), m_pack(pack), m_table(table), m_dc(dc) {}

    // Loads the entry into the table's picture of its id (copying a picture that already holds the
    // same bytes, or decoding them); false when it could not, which leaves the picture as it was.
    bool Take(const PackEntry& entry, SkinImage& picture) {
        // Three cases follow: the picture is recorded as holding these bytes and costs nothing,
        // another picture holds them and is copied, or no record exists and they are decoded.
        const EntryBytes bytes = BytesOf(entry);
        const auto held = m_holder.find(bytes);
        if (held != m_holder.end() && held->second == entry.id)
            return true; // the picture already shows these very bytes
        SkinImage loaded;
        if (held != m_holder.end()) {
            const SkinImage& source = m_table.at(held->second);
            // A copy has a bitmap of its own, so it costs as much of the budget as a decode would.
            if (!Spend(entry, source.width(), source.height()) || !loaded.CopyFrom(source, m_dc))
                return false;
        } else if (!Decode(entry, loaded)) {
            return false;
        }
        // The pixels of the picture replaced here are not given back, so the budget bounds what
        // one load makes, not just what it keeps.
        picture = std::move(loaded);
        Hold(bytes, entry.id);
        return true;
    }

    std::vector<std::u16string> TakeProblems() { return std::move(m_problems); }

private:
    bool Decode(const PackEntry& entry, SkinImage& loaded) {
        const auto png = m_pack.ReadPng(entry);
        if (!png) {
            Problem(entry, u"lies outside the pack");
            return false;
        }
        // The remaining budget is the decoder's limit, so the subtraction after the switch cannot
        // go below zero. A refused or failed decode spends nothing.
        switch (loaded.DecodeFrom(*png, m_pixelsLeft, m_dc)) {
        case SkinImage::Decode::Done:
            break;
        case SkinImage::Decode::TooLarge:
            Problem(entry, kOverBudget);
            return false;
        case SkinImage::Decode::Failed:
            Problem(entry, u"does not decode");
            return false;
        }
        m_pixelsLeft -=
            static_cast<std::uint64_t>(loaded.width()) * static_cast<std::uint64_t>(loaded.height());
        std::vector<std::uint8_t> mask;
        const MaskState state = m_pack.ReadMask(
            entry, static_cast<std::size_t>(loaded.width()) * static_cast<std::size_t>(loaded.height()),
            mask);
        if (state == MaskState::Damaged)
            Problem(entry, u"has a damaged mask and is drawn without it");
        loaded.set_mask(std::move(mask));
        return true;
    }

    bool Spend(const PackEntry& entry, int width, int height) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        // Compared before subtracting, because the unsigned counter would wrap: with 100 pixels
        // left, a 20 × 10 picture is refused and the 100 remain for smaller ones.
        if (pixels > m_pixelsLeft) {
            Problem(entry, kOverBudget);
            return false;
        }
        m_pixelsLeft -= pixels;
        return true;
    }

    void Hold(const EntryBytes& bytes, std::int32_t id) {
        // The picture no longer shows what it held before.
        for (auto it = m_holder.begin(); it != m_holder.end();)
            it = it->second == id ? m_holder.erase(it) : std::next(it);
        // Does nothing when another picture already holds these bytes, as after a copy, so the
        // earlier holder stays the source for further copies.
        m_holder.emplace(bytes, id);
    }

    // Once for each picture and kind of problem, however many entries repeat it.
    void Problem(const PackEntry& entry, std::u16string_view what) {
        std::u16string line =
            u"Pack " + m_path + u": picture " + Decimal(entry.id) + u" " + std::u16string(what);
        // The full text is the key: two entries of picture 7 that fail to decode give one line,
        // while a damaged mask on picture 7 gives another.
        if (m_reported.insert(line).second)
            m_problems.push_back(std::move(line));
    }

    const std::u16string& m_path;
    ImagePackReader& m_pack;
    ImageTable& m_table;
    ce::HDC m_dc;
    std::uint64_t m_pixelsLeft = kMaxPackPixels;
    std::map<EntryBytes, std::int32_t> m_holder;
    std::vector<std::u16string> m_problems;
    std::set<std::u16string> m_reported;
};

} // namespace

PackLoadResult LoadTableFromPack(const std::u16string& packPath, ImageTable& table) {
    PackLoadResult result;
    // With no pictures wanted the pack is not even opened, and `opened` is not set.
    if (table.empty())
        return result;
    FilePackSource source(packPath);
    if (!source)
        return result;
    result.opened = true;
    ImagePackReader pack(source);
    const ScreenDC screen;
    TableLoad load(packPath, pack, table, screen.get());
    // Counting distinct pictures: a pack that repeats an id reloads that picture (the later entry
    // wins) without ending the load before the table's other pictures have had their turn.
    std::set<std::int32_t> loaded;
    while (const auto entry = pack.Next()) {
        const auto it = table.find(entry->id);
        // Entries outside the table are passed over undecoded, and one that fails does not end the
        // load.
        if (it == table.end() || !load.Take(*entry, it->second))
            continue;
        loaded.insert(entry->id);
        // For a table of three and entries 5, 5, 6, 7, a plain count would stop at 6, while the
        // set reaches three at 7. Repeats after that point are not read.
        if (loaded.size() == table.size())
            break;
    }
    result.problems = load.TakeProblems();
    return result;
}

} // namespace support
