#pragma once
// The base of the button bar and the grid views: a plain child window that fills itself with its
// background colour and lets the derived view draw over it, double-buffered. A view whose images
// cannot be loaded is failed: it draws only its background and ignores the pen.

#include "tasks/skin/TaskSkin.h"

#include "platform/ui/Wnd.h"

namespace taskwarden {

enum class Shown { No, Yes };

class CSkinView : public ce::ui::CWnd {
public:
    CSkinView(const TaskSkin& skin, ce::COLORREF background) : m_skin(skin), m_background(background) {}

    // A child of `owner`, which receives the view's messages; the class and the window are both named
    // `name`.
    bool Create(const char16_t* name, ce::HWND owner, ce::UINT id, Shown shown);

    bool failed() const { return m_failed; }
    ce::HWND owner() const { return m_owner; }

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    // Draws over the background, into `dc`, which may be a buffer; `client` is the view's client area.
    virtual void DrawContent(ce::HDC dc, const ce::RECT& client) = 0;
    // Paints the whole view now, outside WM_PAINT.
    void PaintNow();
    void Paint(ce::HDC target);

    void set_failed() { m_failed = true; }
    ce::COLORREF background() const { return m_background; }
    const TaskSkin& skin() const { return m_skin; }

private:
    const TaskSkin& m_skin;
    ce::COLORREF m_background;
    bool m_failed = false;
    ce::HWND m_owner;
};

} // namespace taskwarden
