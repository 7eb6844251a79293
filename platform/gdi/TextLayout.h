#pragma once
// How DrawText breaks a text into lines: prefix characters ("&x" underlines x, "&&" is "&"), line
// ends, word breaks and end ellipses, all measured with the advances of the font that draws the text.

#include "platform/kernel/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

struct TextLine {
    std::u32string text;
    std::vector<bool> underlined; // one per character: marked by a prefix
    int width = 0;
};

class TextLayout {
public:
    using Advances = std::function<std::vector<int>(std::u32string_view)>;

    // `format` takes DT_SINGLELINE, DT_WORDBREAK, DT_NOPREFIX and DT_END_ELLIPSIS into account;
    // `maxWidth` is the width of the rectangle the text goes into.
    TextLayout(std::u16string_view text, UINT format, int maxWidth, const Advances& advances);

    // UTF-16 to code points; an unpaired surrogate becomes U+FFFD.
    static std::u32string Decode(std::u16string_view text);

    const std::vector<TextLine>& lines() const { return m_lines; }
    int width() const; // of the widest line

private:
    void AddParagraph(std::u32string_view text, const std::vector<bool>& marks, UINT format, int maxWidth,
                      const Advances& advances);
    void AddLine(std::u32string text, std::vector<bool> marks, const std::vector<int>& advances, UINT format,
                 int maxWidth, const Advances& measure);

    std::vector<TextLine> m_lines;
};

} // namespace ce
