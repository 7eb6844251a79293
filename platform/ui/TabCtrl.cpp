/*
 * Wraps each tab control request in one window message sent to m_hWnd, which Create fills in.
 * Nothing about the tabs is cached here, so every query asks the control itself, and structures
 * passed by address need to live only until SendMessage returns.
 */
#include "platform/ui/TabCtrl.h"

#include <array>

namespace ce::ui {

bool CTabCtrl::Create(DWORD style, RECT rect, HWND parent, UINT id) {
    // The window class must be registered before CreateWindowEx can find it by name.
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_TAB_CLASSES;
    InitCommonControlsEx(&init);
    m_hWnd = CreateWindowEx(0, WC_TABCONTROL, u"", style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, parent, HMENU{id}, HINSTANCE{}, nullptr);
    return static_cast<bool>(m_hWnd);
}

int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int index) const { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }

int CTabCtrl::InsertItem(int index, const std::u16string& text, LPARAM data) const {
    // pszText is a pointer to writable characters, so the const text is copied; the copy outlives
    // the send.
    std::u16string copy = text;
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = copy.data();
    item.lParam = data;
    return static_cast<int>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CTabCtrl::DeleteItem(int index) const { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
BOOL CTabCtrl::DeleteAllItems() const { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }

BOOL CTabCtrl::GetItemRect(int index, RECT* rect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

std::u16string CTabCtrl::GetItemText(int index) const {
    // Room for 127 characters and the terminator; longer text does not come back whole.
    std::array<char16_t, 128> buffer{};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    // A failed request gives an empty string, the same answer as a tab without text.
    if (!SendMessage(TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return {};
    return std::u16string(buffer.data());
}

void CTabCtrl::AdjustRect(BOOL larger, RECT* rect) const {
    SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}

} // namespace ce::ui
