/*
 * Draws text into a device context in a font made for the screen's scale and layout. DrawItemLabel
 * measures a label with LabelPainter, moves words to a second line until the first fits, and has
 * the lines drawn by DrawSkinText. Measuring and drawing each make their own font through
 * CreateSkinFont, so line breaks hold only while both ask for the same one.
 */
#include "tasks/skin/SkinText.h"

#include <string>

namespace taskwarden {

namespace {

constexpr int kLargeSquareHeight = 15;
constexpr int kLabelHeight = 12;
constexpr int kLabelLineHeight = 14;
constexpr int kSecondLineTop = 11;
constexpr int kSecondLineBottom = 25;
constexpr std::u16string_view kEllipsis = u"...";

// The result points into text and lives no longer than it; text made only of blanks gives an empty
// view.
std::u16string_view TrimBlanks(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

class LabelPainter {
public:
    // The font stays selected while the painter lives, so Width measures in it. Height, weight and
    // smoothing must match those that Draw passes on, or a line measured as fitting could be drawn
    // wider than its room.
    LabelPainter(ce::HDC dc, ce::COLORREF colour, const TextScreen& screen) : m_dc(dc), m_colour(colour), m_screen(screen) {
        m_font = CreateSkinFont(kLabelHeight, Weight::Normal, Smoothing::Plain, screen);
        m_previous = ce::SelectObject(dc, m_font);
    }
    ~LabelPainter() {
        ce::SelectObject(m_dc, m_previous);
        ce::DeleteObject(m_font);
    }
    LabelPainter(const LabelPainter&) = delete;
    LabelPainter& operator=(const LabelPainter&) = delete;

    int Width(std::u16string_view text) const {
        ce::SIZE size{};
        ce::GetTextExtentPoint32(m_dc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    void Draw(std::u16string_view text, const ce::RECT& rect) const {
        DrawSkinText(m_dc, text, rect, m_colour, Weight::Normal, kLabelHeight, ce::DT_CENTER, Smoothing::Plain,
                     m_screen);
    }
    // The line as it is when it fits, else its longest prefix that fits with "..." after it.
    void DrawFitted(std::u16string_view line, const ce::RECT& rect) const {
        const int room = rect.right - rect.left;
        if (Width(line) <= room) {
            Draw(line, rect);
            return;
        }
        // Starts from the whole line and ends at n = 0, the dots alone; when even those are not
        // narrower than the room, nothing is drawn.
        for (std::size_t n = line.size() + 1; n-- > 0;) {
            const std::u16string cut = std::u16string(line.substr(0, n)) + std::u16string(kEllipsis);
            if (Width(cut) < room) {
                Draw(cut, rect);
                return;
            }
        }
    }

private:
    ce::HDC m_dc;
    ce::COLORREF m_colour;
    const TextScreen& m_screen;
    ce::HFONT m_font;
    ce::HGDIOBJ m_previous;
};

} // namespace

ce::HFONT CreateSkinFont(int height, Weight weight, Smoothing smoothing, const TextScreen& screen) {
    ce::LOGFONT font;
    // A large-square screen overrides the requested height: 12 becomes 15, which is 30 pixels at
    // scale 2.
    const int units = screen.layout == ScreenLayout::LargeSquare ? kLargeSquareHeight : height;
    font.lfHeight = units * screen.scale;
    font.lfWeight = weight == Weight::Bold ? 600 : 400;
    font.lfQuality = smoothing == Smoothing::ClearType ? ce::CLEARTYPE_QUALITY : ce::DEFAULT_QUALITY;
    std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
    return ce::CreateFontIndirect(&font);
}

void DrawSkinText(ce::HDC dc, std::u16string_view text, const ce::RECT& rect, ce::COLORREF colour, Weight weight,
                  int height, ce::UINT format, Smoothing smoothing, const TextScreen& screen) {
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, colour);
    const ce::HFONT font = CreateSkinFont(height, weight, smoothing, screen);
    // Without a font the text is still drawn, in whatever font the device context holds.
    const ce::HGDIOBJ previous = font ? ce::SelectObject(dc, font) : ce::HGDIOBJ{};
    ce::RECT box = rect;
    ce::DrawText(dc, text.data(), static_cast<int>(text.size()), &box, format | ce::DT_SINGLELINE | ce::DT_VCENTER);
    if (font) {
        ce::SelectObject(dc, previous);
        ce::DeleteObject(font);
    }
}

void DrawItemLabel(ce::HDC dc, std::u16string_view text, const ce::RECT& rect, ce::COLORREF colour,
                   const TextScreen& screen) {
    const LabelPainter painter(dc, colour, screen);
    const int room = rect.right - rect.left;
    if (painter.Width(text) <= room) {
        painter.Draw(text, rect);
        return;
    }
    std::u16string first(TrimBlanks(text)), second;
    // Takes the last word off first and puts it in front of second. With room for "Big red" only,
    // "Big red ball game" gives second = "game", then "ball game". A single word has no blank to
    // break at and ends the loop however wide it is.
    for (std::size_t blank; (blank = first.rfind(u' ')) != std::u16string::npos && painter.Width(first) >= room;) {
        const std::u16string word = first.substr(blank + 1);
        second = second.empty() ? word : word + u' ' + second;
        first = std::u16string(TrimBlanks(std::u16string_view(first).substr(0, blank)));
        second = std::u16string(TrimBlanks(second));
    }
    if (second.empty()) {
        painter.DrawFitted(first, rect);
        return;
    }
    const int scale = screen.scale;
    painter.DrawFitted(first, {rect.left, rect.top, rect.right, rect.top + kLabelLineHeight * scale});
    // Units 11 to 25 overlap the first line's 0 to 14 by three; at scale 2 the boxes are 0 to 28
    // and 22 to 50 pixels below rect.top.
    painter.DrawFitted(second, {rect.left, rect.top + kSecondLineTop * scale, rect.right,
                                rect.top + kSecondLineBottom * scale});
}

} // namespace taskwarden
