/*
 * Handles painting, relayout notices and the placement timer for dialogs, and passes other
 * messages to CDialog. Derived dialogs choose the title bar, images and menu through the setters,
 * then call CreateSoftKeyBar and Place; their own drawing goes into PaintContent, on top of the
 * white fill and the title bar. RelabelSoftKey works only after the bar has been made.
 */
#include "tasks/skin/SkinDialog.h"

#include "tasks/TaskwardenIds.h"
#include "tasks/skin/OffscreenBuffer.h"
#include "tasks/skin/TitleBar.h"

#include "platform/shell/MenuBar.h"
#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr ce::WPARAM kOrientationNotice = 0x3002;
constexpr int kTitleIconY = 5;
constexpr int kRightMargin = 5;

} // namespace

CSkinDialog::CSkinDialog(const TaskSkin& skin, ce::UINT templateId, ce::ui::CWnd* parent)
    : CDialog(templateId, parent), m_skin(skin), m_menuId(IDR_SOFTKEYS), m_font(skin) {}

void CSkinDialog::CreateSoftKeyBar() {
    ce::SHMENUBARINFO info;
    info.hwndParent = m_hWnd;
    // Read here once, so set_menu has to come before this call to have an effect.
    info.nToolBarId = m_menuId;
    if (ce::SHCreateMenuBar(&info))
        m_menuBar = info.hwndMB;
    // Sent even when the bar could not be made. Controls created later do not get the font from
    // this call.
    SendSkinFont();
}

void CSkinDialog::SendSkinFont() { m_font.GiveToChildren(m_hWnd); }

void CSkinDialog::RelabelSoftKey(ce::UINT command, const std::u16string& text) {
    if (!m_menuBar)
        return;
    // The button structure takes a writable pointer, hence the copy; SendMessage returns only
    // after the message is handled, so the copy lives long enough.
    std::u16string copy = text;
    ce::TBBUTTONINFO info;
    info.dwMask = ce::TBIF_TEXT;
    info.pszText = copy.data();
    info.cchText = static_cast<int>(copy.size());
    ce::SendMessage(m_menuBar, ce::TB_SETBUTTONINFO, command, reinterpret_cast<ce::LPARAM>(&info));
}

void CSkinDialog::Place() {
    const ce::RECT r = GeometryOf(m_skin.Screen().layout, m_skin.scale()).window;
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, ce::TRUE);
    const auto style = static_cast<ce::DWORD>(ce::GetWindowLong(m_hWnd, ce::GWL_STYLE));
    // Clears just the two scroll-bar bits and keeps the rest of the style as it was read.
    ce::SetWindowLong(m_hWnd, ce::GWL_STYLE, static_cast<ce::LONG>(style & ~(ce::WS_HSCROLL | ce::WS_VSCROLL)));
}

bool CSkinDialog::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would only flicker.
        result = 1;
        return true;
    case ce::WM_PAINT:
        Paint();
        result = 0;
        return true;
    case ce::WM_SETTINGCHANGE:
        if (wParam == kOrientationNotice)
            OnRelayout();
        // Every setting change ends here, also those that cause no relayout; CDialog does not see
        // them.
        result = 0;
        return true;
    case ce::WM_TIMER:
        if (wParam == TIMER_PLACEMENT) {
            // A window timer repeats until killed, so this makes it fire once. Other timer ids go
            // on to CDialog.
            KillTimer(TIMER_PLACEMENT);
            Place();
            result = 0;
            return true;
        }
        break;
    default:
        break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CSkinDialog::Paint() {
    PaintBufferedOnWhite(m_hWnd, [this](ce::HDC dc, const ce::RECT& client) {
        if (m_titleBar == TitleBar::On)
            DrawTitleBar(m_skin, dc, client, TitleBarLook{m_titleIconId, m_rightImageId, kTitleIconY, kRightMargin, 0});
        PaintContent(dc);
    });
}

} // namespace taskwarden
