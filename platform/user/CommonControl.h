#pragma once
// What the list view and the tree view share: the messages every scrolled control of rows answers
// the same way (painting, fonts, focus, scrolling, the stylus and keys, redraw off and on), handled
// once here and passed to small virtual handlers. A control object lives in its window's procedure
// and is touched only on the window's thread.
//
// While WM_SETREDRAW has turned drawing off, the control paints nothing: what it would have
// invalidated is remembered, and turning drawing on repaints the whole control once.

#include "platform/kernel/Types.h"
#include "platform/user/CommonControls.h"

namespace ce {

class CommonControl {
public:
    explicit CommonControl(HWND hwnd);
    virtual ~CommonControl();
    CommonControl(const CommonControl&) = delete;
    CommonControl& operator=(const CommonControl&) = delete;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The control's own messages (and any the base does not take); default handling otherwise.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCreate() { return 0; }
    virtual void OnDestroy() {}
    // Draws the whole client area; the base begins and ends the paint.
    virtual void OnPaint(HDC dc, const RECT& client) = 0;
    virtual void OnSize() = 0;
    virtual void OnFontChanged() {}
    virtual void OnScroll(int bar, WORD request, int thumb) = 0;
    virtual void OnButtonDown(POINT where) = 0;
    virtual void OnButtonUp(POINT where) = 0;
    virtual void OnDoubleClick(POINT where) = 0;
    virtual void OnKeyDown(UINT key) = 0;

    // InvalidateRect, held back while drawing is off.
    void Invalidate(const RECT* rect = nullptr);
    HFONT font() const { return m_font; }
    RECT Client() const;
    // The parent's answer to a WM_NOTIFY with `header` first; 0 without a parent.
    LRESULT NotifyParent(NMHDR& header, UINT code) const;
    DWORD Style() const;

    const HWND m_hwnd;

private:
    void Paint();

    HFONT m_ownFont;
    HFONT m_font; // given by WM_SETFONT; the control's own otherwise
    bool m_drawing = true;
    bool m_heldBack = false; // something was invalidated while drawing was off
};

} // namespace ce
