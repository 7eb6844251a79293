/*
 * Turns a UTF-16 string into measured lines ready to draw. The constructor decodes the text, takes
 * out the prefix characters while noting which characters they mark, and cuts the rest at line
 * ends. Each piece goes through AddParagraph, which wraps words, and then AddLine, which shortens
 * a line that is too wide if asked and appends it to m_lines. Text, marks and advances run in
 * parallel, one entry per character, so whatever cuts one must cut the others at the same place.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <numeric>

namespace ce {

namespace {

constexpr char32_t kPrefix = U'&';
constexpr char32_t kSpace = U' ';
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::u32string_view kEllipsis = U"...";

int Sum(const std::vector<int>& advances, std::size_t from, std::size_t to) {
    return std::accumulate(advances.begin() + static_cast<std::ptrdiff_t>(from),
                           advances.begin() + static_cast<std::ptrdiff_t>(to), 0);
}

} // namespace

std::u32string TextLayout::Decode(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both halves
            // become one character, so the result can be shorter than the input.
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(kReplacement);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

TextLayout::TextLayout(std::u16string_view text, UINT format, int maxWidth, const Advances& advances) {
    const std::u32string decoded = Decode(text);
    // An empty text leaves no lines at all, whereas a text that is just one prefix character still
    // yields one empty line.
    if (decoded.empty())
        return;
    // Prefixes first, so that line breaking measures what is drawn.
    std::u32string plain;
    std::vector<bool> marks;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (!(format & DT_NOPREFIX) && decoded[i] == kPrefix) {
            if (i + 1 >= decoded.size())
                break;
            ++i;
            // "&File" becomes "File" with the F marked; "a&&b" becomes "a&b" with nothing marked.
            plain.push_back(decoded[i]);
            marks.push_back(decoded[i] != kPrefix);
            continue;
        }
        plain.push_back(decoded[i]);
        marks.push_back(false);
    }
    if (format & DT_SINGLELINE) {
        AddParagraph(plain, marks, format, maxWidth, advances);
        return;
    }
    std::size_t start = 0;
    // Goes one past the end so that the last piece is added as well: "a\n" gives the line "a" and
    // then an empty one.
    for (std::size_t i = 0; i <= plain.size(); ++i) {
        const bool end = i == plain.size();
        if (!end && plain[i] != U'\r' && plain[i] != U'\n')
            continue;
        AddParagraph(std::u32string_view(plain).substr(start, i - start),
                     std::vector<bool>(marks.begin() + static_cast<std::ptrdiff_t>(start),
                                       marks.begin() + static_cast<std::ptrdiff_t>(i)),
                     format, maxWidth, advances);
        if (end)
            break;
        if (plain[i] == U'\r' && i + 1 < plain.size() && plain[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
}

void TextLayout::AddParagraph(std::u32string_view text, const std::vector<bool>& marks, UINT format,
                              int maxWidth, const Advances& advances) {
    const std::vector<int> widths = advances(text);
    auto slice = [&](std::size_t from, std::size_t to) {
        AddLine(std::u32string(text.substr(from, to - from)),
                std::vector<bool>(marks.begin() + static_cast<std::ptrdiff_t>(from),
                                  marks.begin() + static_cast<std::ptrdiff_t>(to)),
                std::vector<int>(widths.begin() + static_cast<std::ptrdiff_t>(from),
                                 widths.begin() + static_cast<std::ptrdiff_t>(to)),
                format, maxWidth, advances);
    };
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
        slice(0, text.size());
        return;
    }
    // Greedy: as many whole words as fit; a word wider than the line stands alone and overflows.
    std::size_t start = 0;
    // The body runs once even for an empty paragraph, so a blank line keeps its place in the
    // layout.
    do {
        std::size_t lineEnd = start;
        std::size_t i = start;
        while (i < text.size()) {
            std::size_t j = i;
            while (j < text.size() && text[j] == kSpace)
                ++j;
            while (j < text.size() && text[j] != kSpace)
                ++j;
            // The first word is taken whatever its width, which also guarantees that each pass
            // moves on. With advances of 10 and a maxWidth of 50, "aa bb cc" reaches 20, then 50,
            // which still fits, then 80, which does not: the lines are "aa bb" and "cc".
            if (lineEnd != start && Sum(widths, start, j) > maxWidth)
                break;
            lineEnd = j;
            i = j;
        }
        slice(start, lineEnd);
        start = lineEnd;
        while (start < text.size() && text[start] == kSpace)
            ++start;
    } while (start < text.size());
}

void TextLayout::AddLine(std::u32string text, std::vector<bool> marks, const std::vector<int>& advances,
                         UINT format, int maxWidth, const Advances& measure) {
    TextLine line;
    line.width = Sum(advances, 0, advances.size());
    if ((format & DT_END_ELLIPSIS) && line.width > maxWidth) {
        // The longest start of the line that leaves room for the ellipsis; at worst the ellipsis alone.
        const std::vector<int> dots = measure(kEllipsis);
        const int dotsWidth = Sum(dots, 0, dots.size());
        std::size_t keep = 0;
        int width = 0;
        // With advances of 10, a maxWidth of 50 and eight characters, the dots take 30, so two
        // characters are kept and the line is exactly 50 wide.
        while (keep < text.size() && width + advances[keep] + dotsWidth <= maxWidth)
            width += advances[keep++];
        text.resize(keep);
        marks.resize(keep);
        text.append(kEllipsis);
        marks.resize(text.size(), false);
        line.width = width + dotsWidth;
    }
    line.text = std::move(text);
    line.underlined = std::move(marks);
    m_lines.push_back(std::move(line));
}

int TextLayout::width() const {
    int widest = 0;
    for (const auto& line : m_lines)
        widest = std::max(widest, line.width);
    return widest;
}

} // namespace ce
