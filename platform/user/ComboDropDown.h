#pragma once
// The open list of a combo box ("ComboLBox"): a top-level pop-up that holds the stylus while it is
// open, so a tap on an entry picks it and a tap anywhere else closes it. It reads its entries from
// its combo box, which makes it with itself as the creation parameter and outlives it.

#include "platform/kernel/Types.h"
#include "platform/user/ControlSupport.h"

namespace ce {

class ComboBoxControl;

class ComboDropDown {
public:
    explicit ComboDropDown(HWND hwnd);
    ComboDropDown(const ComboDropDown&) = delete;
    ComboDropDown& operator=(const ComboDropDown&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    int Count() const;
    int Visible() const; // entries that fit
    int IndexAt(POINT point) const;
    RECT ItemRect(int index) const; // client coordinates
    void ScrollTo(int top);
    void OnPaint();

    HWND m_hwnd;
    ComboBoxControl* m_combo = nullptr;
    int m_top = 0;
    int m_hot = -1;          // the entry under the stylus, or the selection
    bool m_sawDown = false;  // the release of the tap that opened the list is not a pick
    bool m_dragged = false;
    int m_downY = 0;
    int m_downTop = 0;
};

} // namespace ce
