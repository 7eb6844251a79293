/*
 * Makes one font from the skin's scale and screen layout and hands its handle to the direct
 * children of a window.
 */
#include "tasks/skin/ControlFont.h"

#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <string>

namespace taskwarden {

namespace {

constexpr int kFontUnits = 13;
constexpr int kLargeSquareFontUnits = 17;
constexpr int kNormalWeight = 400;

} // namespace

ControlFont::ControlFont(const TaskSkin& skin) {
    ce::LOGFONT font;
    const int units = skin.Screen().layout == ScreenLayout::LargeSquare ? kLargeSquareFontUnits : kFontUnits;
    font.lfHeight = skin.S(units);
    font.lfWeight = kNormalWeight;
    // Seven characters: the six letters and the terminating zero.
    std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
    m_font = ce::CreateFontIndirect(&font);
}

ControlFont::~ControlFont() {
    // WM_SETFONT passes the handle and not a copy, so this object has to outlive the controls' use
    // of the font.
    if (m_font)
        ce::DeleteObject(m_font);
}

void ControlFont::GiveToChildren(ce::HWND window) const {
    if (!m_font)
        return;
    // Walks siblings from the first child, so grandchildren are not reached.
    for (ce::HWND child = ce::GetWindow(window, ce::GW_CHILD); child; child = ce::GetWindow(child, ce::GW_HWNDNEXT))
        ce::SendMessage(child, ce::WM_SETFONT, static_cast<ce::WPARAM>(m_font.value), ce::TRUE);
}

} // namespace taskwarden
