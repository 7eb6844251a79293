/*
 * Answers the erase and paint messages of a settings page itself and leaves all others to
 * CPropertyPage. A paint goes through PaintBufferedOnWhite, which hands back a white buffer; the
 * title bar is drawn into it first and the derived page's PaintContent after, so content can cover
 * the bar. The title offset set by the sheet is read at each paint, so a change shows only at the
 * next one.
 */
#include "tasks/skin/BasePropertyPage.h"

#include "tasks/skin/OffscreenBuffer.h"
#include "tasks/skin/TitleBar.h"

#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr int kTitleIconY = 6;
constexpr int kRightMargin = 10;
constexpr int kPageTitleIcon = 6;
constexpr int kRightImage = 2;

} // namespace

CBasePropertyPage::CBasePropertyPage(const TaskSkin& skin, ce::UINT templateId)
    : CPropertyPage(templateId), m_skin(skin), m_font(skin) {}

void CBasePropertyPage::SendSkinFont() { m_font.GiveToChildren(m_hWnd); }

void CBasePropertyPage::PlaceControl(int id, const ce::RECT& rect) const {
    // An id that the page's template lacks is skipped, so the layout of the other controls goes
    // on.
    if (const ce::HWND control = ce::GetDlgItem(m_hWnd, id))
        ce::MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, ce::TRUE);
}

bool CBasePropertyPage::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_ERASEBKGND:
        // Claims the erase as done: Paint covers the whole client area, and a separate erase would
        // flicker.
        result = 1;
        return true;
    case ce::WM_PAINT:
        Paint();
        result = 0;
        return true;
    default:
        break;
    }
    return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}

void CBasePropertyPage::Paint() {
    PaintBufferedOnWhite(m_hWnd, [this](ce::HDC dc, const ce::RECT& client) {
        PaintTitleBar(dc, client);
        PaintContent(dc);
    });
}

void CBasePropertyPage::PaintTitleBar(ce::HDC dc, const ce::RECT& client) const {
    const int lowered = m_titleOffset == TitleOffset::Lowered ? m_skin.S(1) : 0;
    DrawTitleBar(m_skin, dc, client, TitleBarLook{kPageTitleIcon, kRightImage, kTitleIconY, kRightMargin, lowered});
}

} // namespace taskwarden
