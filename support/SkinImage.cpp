#include "support/SkinImage.h"

#include "support/FilePackSource.h"
#include "support/ImagePackReader.h"
#include "support/MaskBlend.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstring>
#include <set>
#include <utility>

namespace support {

namespace {

constexpr int kRowAlignment = 4;
constexpr int kBitsPerPixel = 24;
constexpr int kBytesPerPixel = 3;
constexpr ce::LONG kPixelsPerMetre = 3780;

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

} // namespace

SkinImage::~SkinImage() {
    Release();
}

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
    FreeBitmap();
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    const int rowPixels = RowPixels(width);
    ce::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(ce::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = rowPixels;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = ce::BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<ce::DWORD>(rowPixels * height * kBytesPerPixel);
    info.bmiHeader.biXPelsPerMeter = kPixelsPerMetre;
    info.bmiHeader.biYPelsPerMeter = kPixelsPerMetre;
    const ce::HDC screen = dc ? ce::HDC{} : ce::GetDC(ce::HWND{});
    void* bits = nullptr;
    const ce::HBITMAP bitmap =
        ce::CreateDIBSection(dc ? dc : screen, &info, ce::DIB_RGB_COLORS, &bits, ce::HANDLE{}, 0);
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
    const int width = right - left + 1, height = bottom - top + 1;
    if (!CreateBlank(width, height))
        return false;
    const TemporaryDC target(m_bitmap);
    return target.get() && ce::BitBlt(target.get(), 0, 0, width, height, dc, left, top, ce::SRCCOPY);
}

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
    ReleaseDC();
    if (!m_bitmap)
        return false;
    const TemporaryDC source(m_bitmap);
    return source.get() && ce::BitBlt(dc, x, y, m_width, m_height, source.get(), 0, 0, ce::SRCCOPY);
}

void SkinImage::DrawBlended(ce::HDC dc, int x, int y, bool useMask) {
    if (!useMask || m_mask.size() < static_cast<std::size_t>(m_width) * m_height || !m_bitmap) {
        Draw(dc, x, y);
        return;
    }
    SkinImage background;
    if (!background.CaptureFrom(dc, x, y, x + m_width - 1, y + m_height - 1))
        return;
    BlendWithMask({background.bits(), background.width(), background.height(), background.stride()},
                  {m_bits, m_width, m_height, stride()}, m_mask);
    background.Draw(dc, x, y);
}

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
        auto loaded = pack.Load(*entry);
        if (loaded && Assign(loaded->picture, std::move(loaded->mask)))
            return true;
        break;
    }
    Release();
    return false;
}

bool LoadTableFromPack(const std::u16string& packPath, ImageTable& table) {
    if (table.empty())
        return false;
    FilePackSource source(packPath);
    if (!source)
        return false;
    ImagePackReader pack(source);
    // Counting distinct pictures: a pack that repeats an id reloads that picture (the later entry
    // wins) without ending the load before the table's other pictures have had their turn.
    std::set<std::int32_t> loaded;
    while (const auto entry = pack.Next()) {
        const auto it = table.find(entry->id);
        if (it == table.end())
            continue;
        auto picture = pack.Load(*entry);
        if (!picture || !it->second.Assign(picture->picture, std::move(picture->mask))) {
            for (auto& [id, image] : table)
                image.FreeBitmap();
            return false;
        }
        loaded.insert(entry->id);
        if (loaded.size() == table.size())
            return true;
    }
    return true;
}

} // namespace support
