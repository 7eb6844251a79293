/*
 * Paints the incoming-call panel and the pressed state of its two buttons from the skin's pictures
 * and rectangles. A full draw reads the caller text afresh, trims it, paints background before
 * buttons, then splits the text into name and number and fits both into one box. Nothing is kept
 * between draws, so a changed caller shows at the next one.
 */
#include "lock/CallPanel.h"

#include "lock/Elements.h"
#include "lock/FontHeights.h"
#include "lock/PictureDrawing.h"
#include "lock/SkinFont.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace lockveil {

namespace {

constexpr ce::COLORREF kTextColour = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::UINT kCallerFormat = ce::DT_CENTER | ce::DT_WORDBREAK | ce::DT_NOPREFIX;

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

} // namespace

std::u16string TrimWhiteSpace(std::u16string_view text) {
    // Text that is all white space ends with begin equal to end, which gives an empty string.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

// Splits at the last line break: "Ann\r\n555" is cut at the \n, and trimming drops the \r left on
// "Ann". Without a break the whole text is the number, returned untrimmed. The caller must trim
// first, since a trailing break would leave the number empty.
CallerLines SplitCaller(std::u16string_view caller) {
    const std::size_t lineEnd = caller.find_last_of(u"\r\n");
    if (lineEnd == std::u16string_view::npos)
        return CallerLines{{}, std::u16string(caller)};
    return CallerLines{TrimWhiteSpace(caller.substr(0, lineEnd)), TrimWhiteSpace(caller.substr(lineEnd + 1))};
}

CallPanel::CallPanel(LockSkin& skin, CallMonitor& calls, const DiagnosticLog& log)
    : m_skin(skin), m_calls(calls), m_log(log) {}

void CallPanel::Draw(ce::HDC dc) {
    const std::u16string caller = TrimWhiteSpace(m_calls.ReadCallerText());
    DrawPicture(dc, m_skin.Picture(IMAGE_CALL_PANEL), m_skin[ELEMENT_CALL_PANEL]);
    DrawKeyed(dc, m_skin.Picture(IMAGE_ANSWER), m_skin[ELEMENT_ANSWER]);
    DrawKeyed(dc, m_skin.Picture(IMAGE_IGNORE), m_skin[ELEMENT_IGNORE]);
    // Must precede DrawCaller, which measures wrapping and line height with the DC's current font.
    const SkinFont font(dc, LayoutFontHeight(kCallerFontLargeSquare, kCallerFont, m_skin.scale()),
                        ce::FW_BOLD, ce::DEFAULT_QUALITY);
    DrawCaller(dc, caller, m_skin[ELEMENT_CALLER_TEXT]);
}

void CallPanel::DrawCaller(ce::HDC dc, const std::u16string& caller, const ce::RECT& box) {
    // The phone program shows a known caller as the name over the number. A long name wraps, and
    // the lines that do not fit are the name's: the number, on the last line, always shows whole.
    const CallerLines lines = SplitCaller(caller);
    if (lines.name.empty()) {
        DrawBoxText(dc, lines.number, box, kCallerFormat, kTextColour);
        return;
    }
    const auto heightOf = [&](const std::u16string& text) {
        // DT_CALCRECT draws nothing but changes the rectangle it is given, so a copy protects the
        // box.
        ce::RECT measured = box;
        return ce::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                            kCallerFormat | ce::DT_CALCRECT);
    };
    ce::TEXTMETRIC metrics{};
    ce::GetTextMetrics(dc, &metrics);
    // At least 1, because it is a divisor below.
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    const int room = std::max(0, static_cast<int>(box.bottom - box.top) - heightOf(lines.number));
    // Rounds the room down to whole lines so that no name line is cut through. With a box 60 high
    // and lines of 16, a one-line number leaves 44, so a three-line name of 48 gets 32, its first
    // two lines.
    const int nameHeight = std::min(heightOf(lines.name), room / lineHeight * lineHeight);
    ce::RECT nameBox = box;
    nameBox.bottom = box.top + nameHeight;
    ce::RECT numberBox = box;
    numberBox.top = nameBox.bottom;
    if (nameHeight > 0)
        DrawBoxText(dc, lines.name, nameBox, kCallerFormat, kTextColour);
    DrawBoxText(dc, lines.number, numberBox, kCallerFormat, kTextColour);
}

void CallPanel::DrawPressed(ce::HDC dc, int element) {
    if (element == ELEMENT_ANSWER) {
        m_log.AppendLog(u"AnswerDraw");
        DrawKeyed(dc, m_skin.Picture(IMAGE_ANSWER_PRESSED), m_skin[ELEMENT_ANSWER]);
    } else if (element == ELEMENT_IGNORE) {
        m_log.AppendLog(u"IgnorgeDraw");
        DrawKeyed(dc, m_skin.Picture(IMAGE_IGNORE_PRESSED), m_skin[ELEMENT_IGNORE]);
    }
}

} // namespace lockveil
