#include "tasks/skin/IconImage.h"

#include <utility>

namespace taskwarden {

namespace {

// A memory DC that puts back what it displaced and goes away with its scope.
class SelectedDc {
public:
    SelectedDc(ce::HDC compatible, ce::HBITMAP bitmap)
        : m_dc(ce::CreateCompatibleDC(compatible)), m_previous(ce::SelectObject(m_dc, bitmap)) {}
    ~SelectedDc() {
        ce::SelectObject(m_dc, m_previous);
        ce::DeleteDC(m_dc);
    }
    SelectedDc(const SelectedDc&) = delete;
    SelectedDc& operator=(const SelectedDc&) = delete;
    ce::HDC dc() const { return m_dc; }

private:
    ce::HDC m_dc;
    ce::HGDIOBJ m_previous;
};

void FillWith(ce::HDC dc, int width, int height, int stockBrush) {
    const ce::RECT all{0, 0, width, height};
    ce::FillRect(dc, &all, static_cast<ce::HBRUSH>(ce::GetStockObject(stockBrush)));
}

} // namespace

IconImage::IconImage(ce::HICON icon, int width, int height, ce::HDC screen, IconSize size) {
    if (!icon)
        return;
    if (size == IconSize::Half) {
        width /= 2;
        height /= 2;
    }
    m_colour = ce::CreateCompatibleBitmap(screen, width, height);
    m_mask = ce::CreateCompatibleBitmap(screen, width, height);
    const ce::HBITMAP mono = ce::CreateBitmap(width, height, 1, 1, nullptr);
    {
        // The icon over white on one bit: white wherever the background would show.
        SelectedDc monoDc(screen, mono);
        FillWith(monoDc.dc(), width, height, ce::WHITE_BRUSH);
        ce::DrawIconEx(monoDc.dc(), 0, 0, icon, width, height, 0, ce::HBRUSH{}, ce::DI_NORMAL);
        SelectedDc maskDc(screen, m_mask);
        ce::SetTextColor(maskDc.dc(), ce::RGB(0, 0, 0));
        ce::SetBkColor(maskDc.dc(), ce::RGB(255, 255, 255));
        ce::BitBlt(maskDc.dc(), 0, 0, width, height, monoDc.dc(), 0, 0, ce::SRCCOPY);
        SelectedDc colourDc(screen, m_colour);
        FillWith(colourDc.dc(), width, height, ce::BLACK_BRUSH);
        ce::DrawIconEx(colourDc.dc(), 0, 0, icon, width, height, 0, ce::HBRUSH{}, ce::DI_NORMAL);
    }
    ce::DeleteObject(mono);
    ce::DestroyIcon(icon);
    m_width = width;
    m_height = height;
}

IconImage::~IconImage() { Release(); }

IconImage::IconImage(IconImage&& other) noexcept
    : m_width(std::exchange(other.m_width, 0)), m_height(std::exchange(other.m_height, 0)),
      m_colour(std::exchange(other.m_colour, ce::HBITMAP{})), m_mask(std::exchange(other.m_mask, ce::HBITMAP{})) {}

IconImage& IconImage::operator=(IconImage&& other) noexcept {
    if (this != &other) {
        Release();
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_colour = std::exchange(other.m_colour, ce::HBITMAP{});
        m_mask = std::exchange(other.m_mask, ce::HBITMAP{});
    }
    return *this;
}

void IconImage::Draw(ce::HDC dc, int x, int y) const {
    if (empty())
        return;
    {
        SelectedDc mask(dc, m_mask);
        ce::BitBlt(dc, x, y, m_width, m_height, mask.dc(), 0, 0, ce::SRCAND);
    }
    SelectedDc colour(dc, m_colour);
    ce::BitBlt(dc, x, y, m_width, m_height, colour.dc(), 0, 0, ce::SRCPAINT);
}

void IconImage::Release() {
    if (m_colour)
        ce::DeleteObject(m_colour);
    if (m_mask)
        ce::DeleteObject(m_mask);
    m_colour = {};
    m_mask = {};
    m_width = m_height = 0;
}

} // namespace taskwarden
