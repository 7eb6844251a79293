/*
 * Lays out, paints and takes the input of one message box, whose buttons, icon and default button
 * are picked from the bits of its type. Create makes a tiny hidden window, Relayout measures the
 * text and gives the window its real size, and only then is it shown. Painting and hit testing
 * both read the rectangles Relayout stored, so what is drawn and what can be tapped agree. Taps
 * and keys only record an answer; the loop in MessageBox watches for it and destroys the window.
 */
#include "platform/user/MessageBoxWindow.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/ControlPainting.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"

#include <algorithm>
#include <array>
#include <span>

namespace ce {

namespace {

using controls::FillBox;
using controls::SelectedFont;

// A screen-layout change (turning the phone): the box centres itself again.
constexpr WPARAM kSettingChangeRotation = 0x3002;

// Lengths at the first scale; every one is multiplied by the screen's scale.
constexpr int kMaxWidth = 232;
// Kept free on either side: at scale 1 a screen 240 wide leaves 240 - 16 = 224, less than
// kMaxWidth, so the box becomes 224 wide.
constexpr int kScreenMargin = 8;
constexpr int kCaptionHeight = 22;
constexpr int kCaptionIndent = 6;
constexpr int kCaptionText = 12;
constexpr int kBodyText = 12;
constexpr int kPadding = 8;
constexpr int kIconSide = 32;
constexpr int kIconGlyph = 20;
constexpr int kButtonHeight = 24;
constexpr int kButtonWidth = 64;
constexpr int kButtonLabelMargin = 6;
constexpr int kButtonGap = 6;
constexpr int kButtonText = 12;

constexpr COLORREF kFrameColour = RGB(0x50, 0x58, 0x64);

struct ButtonDef {
    int id;
    std::u16string_view label;
};
// The order in each set is the order on screen from the left, and the default button's index and
// the soft keys count along it.
constexpr std::array kOk = {ButtonDef{IDOK, u"OK"}};
constexpr std::array kOkCancel = {ButtonDef{IDOK, u"OK"}, ButtonDef{IDCANCEL, u"Cancel"}};
constexpr std::array kAbortRetryIgnore = {ButtonDef{IDABORT, u"Abort"}, ButtonDef{IDRETRY, u"Retry"},
                                          ButtonDef{IDIGNORE, u"Ignore"}};
constexpr std::array kYesNoCancel = {ButtonDef{IDYES, u"Yes"}, ButtonDef{IDNO, u"No"},
                                     ButtonDef{IDCANCEL, u"Cancel"}};
constexpr std::array kYesNo = {ButtonDef{IDYES, u"Yes"}, ButtonDef{IDNO, u"No"}};
constexpr std::array kRetryCancel = {ButtonDef{IDRETRY, u"Retry"}, ButtonDef{IDCANCEL, u"Cancel"}};

// The sets are constants with static storage, so the returned span stays valid. For example 0x24
// masks to 4 and gives Yes and No.
std::span<const ButtonDef> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return kOkCancel;
    case MB_ABORTRETRYIGNORE:
        return kAbortRetryIgnore;
    case MB_YESNOCANCEL:
        return kYesNoCancel;
    case MB_YESNO:
        return kYesNo;
    case MB_RETRYCANCEL:
        return kRetryCancel;
    default: // MB_OK, and the values that name no set
        return kOk;
    }
}

struct IconArt {
    COLORREF face;
    std::u16string_view glyph;
};

// The four bits are compared as one value, since MB_ICONEXCLAMATION (0x30) contains the bits of
// both MB_ICONHAND and MB_ICONQUESTION. With no icon the text starts at the left padding.
std::optional<IconArt> IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IconArt{RGB(0xC8, 0x28, 0x28), u"X"};
    case MB_ICONQUESTION:
        return IconArt{RGB(0x2B, 0x5B, 0x9B), u"?"};
    case MB_ICONEXCLAMATION:
        return IconArt{RGB(0xE0, 0xA0, 0x10), u"!"};
    case MB_ICONASTERISK:
        return IconArt{RGB(0x2B, 0x5B, 0x9B), u"i"};
    default:
        return std::nullopt;
    }
}

// Measures in whatever font is selected into the DC, so the caller selects the drawing font first.
int TextWidth(HDC dc, std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace

MessageBoxWindow::MessageBoxWindow(std::u16string text, std::u16string caption, UINT type)
    : m_text(std::move(text)), m_caption(std::move(caption)), m_type(type) {
    for (const ButtonDef& def : ButtonsOf(type))
        m_buttons.push_back(Button{def.id, def.label, {}});
    // A default button beyond the set falls back to the first, as the phone's box does.
    const std::size_t wanted = (type & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON3 gives 0x200 >> 8 = 2: Cancel in a Yes/No/Cancel box, but Yes in a Yes/No box,
    // which has no index 2.
    m_defaultButton = wanted < m_buttons.size() ? wanted : 0;
}

// Empty for Yes/No and Abort/Retry/Ignore: Escape then does nothing, and MessageBox returns 0 if
// its loop ends without an answer.
std::optional<int> MessageBoxWindow::EscapeAnswer() const {
    for (const Button& button : m_buttons)
        if (button.id == IDCANCEL)
            return IDCANCEL;
    if (m_buttons.size() == 1 && m_buttons.front().id == IDOK)
        return IDOK;
    return std::nullopt;
}

// Returns a null handle when the class or the window cannot be made. The window's procedure keeps
// a plain pointer to this object, so the object must not move and must outlive the window.
HWND MessageBoxWindow::Create(HWND owner) {
    WNDCLASS wc;
    if (!GetClassInfo(HINSTANCE{}, kMessageBoxClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpszClassName = kMessageBoxClass;
        // The box's object comes with its creation; until then the window is a plain one.
        wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_CREATE) {
                auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
                if (auto* box = static_cast<MessageBoxWindow*>(cs->lpCreateParams)) {
                    // The class is shared by all boxes, so each window gets a procedure bound to
                    // its own object. The swap counts from the next message on, which is why
                    // WM_CREATE is passed on by hand below.
                    SetWindowLong(hwnd, GWL_WNDPROC, [box](HWND h, UINT m, WPARAM w, LPARAM l) {
                        return box->WindowProc(h, m, w, l);
                    });
                    return box->WindowProc(hwnd, message, wParam, lParam);
                }
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        };
        if (!RegisterClass(&wc))
            return HWND{};
    }
    const DWORD exStyle = (m_type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    // The size is a placeholder: the real one depends on the text, which Relayout measures with
    // this window's DC.
    m_hwnd = CreateWindowEx(exStyle, kMessageBoxClass, m_caption.c_str(), WS_POPUP, 0, 0, 1, 1, owner, HMENU{},
                            HINSTANCE{}, this);
    if (!m_hwnd)
        return HWND{};
    // Runs before ShowWindow, so the box first appears at its final size and place.
    Relayout();
    ShowWindow(m_hwnd, SW_SHOW);
    SetForegroundWindow(m_hwnd);
    SetFocus(m_hwnd);
    return m_hwnd;
}

// Works from top to bottom, as each part's place depends on the height of the one above. The
// rectangles are client coordinates; the popup has no frame of its own, so the window's size is
// also the client size.
void MessageBoxWindow::Relayout() {
    const int s = controls::Scale();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = std::min(kMaxWidth * s, screenWidth - 2 * kScreenMargin * s);

    const HDC dc = GetDC(m_hwnd);
    Layout layout;
    layout.caption = RECT{0, 0, width, kCaptionHeight * s};
    int top = layout.caption.bottom + kPadding * s;
    int textLeft = kPadding * s;
    if (IconOf(m_type)) {
        layout.icon = RECT{kPadding * s, top, kPadding * s + kIconSide * s, top + kIconSide * s};
        textLeft = layout.icon.right + kPadding * s;
    }
    RECT text{textLeft, top, width - kPadding * s, top};
    {
        const HFONT font = controls::MakeFont(kBodyText * s);
        {
            // The inner block ends the selection before DeleteObject, because GDI does not allow
            // deleting a font that is still selected.
            SelectedFont selected(dc, font);
            // DT_CALCRECT draws nothing and moves the rectangle's bottom down to fit the wrapped
            // lines. Paint must use the same font, width and wrapping, or the lines would not fit
            // the height found here.
            DrawText(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text,
                     DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        }
        DeleteObject(font);
    }
    text.right = width - kPadding * s; // the measure may come back narrower; the text keeps the room
    layout.text = text;
    // With an icon at scale 1 the body reaches at least 22 + 8 + 32 = 62, so a single line of text
    // cannot pull the buttons up over the icon.
    const int body = std::max(text.bottom, layout.icon.bottom);

    // The buttons share one width, wide enough for the longest label, centred in a row.
    int buttonWidth = kButtonWidth * s;
    {
        const HFONT font = controls::MakeFont(kButtonText * s, FW_BOLD);
        {
            SelectedFont selected(dc, font);
            for (const Button& button : m_buttons)
                buttonWidth = std::max(buttonWidth, TextWidth(dc, button.label) + 2 * kButtonLabelMargin * s);
        }
        DeleteObject(font);
    }
    ReleaseDC(m_hwnd, dc);
    const int count = static_cast<int>(m_buttons.size());
    const int gap = kButtonGap * s;
    // Caps the shared width so that the whole row stays inside the padding: three buttons in a box
    // 232 wide get at most (232 - 16 - 12) / 3 = 68 each.
    buttonWidth = std::min(buttonWidth, (width - 2 * kPadding * s - (count - 1) * gap) / std::max(count, 1));
    const int rowWidth = count * buttonWidth + (count - 1) * gap;
    const int rowTop = body + kPadding * s;
    // Two buttons of 64 with a gap of 6 make a row of 134, which starts at (232 - 134) / 2 = 49.
    int left = (width - rowWidth) / 2;
    for (Button& button : m_buttons) {
        button.box = RECT{left, rowTop, left + buttonWidth, rowTop + kButtonHeight * s};
        left += buttonWidth + gap;
    }
    // A text too long for the screen is cut at the screen's edge rather than pushing the buttons off.
    const int wanted = rowTop + kButtonHeight * s + kPadding * s;
    const int height = std::min(wanted, screenHeight);
    if (height < wanted) {
        // Buttons move up by as much as the text loses, so the gap between them stays the same.
        const int cut = wanted - height;
        for (Button& button : m_buttons)
            OffsetRect(&button.box, 0, -cut);
        layout.text.bottom -= cut;
    }
    layout.size = SIZE{width, height};
    m_layout = layout;
    MoveWindow(m_hwnd, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, TRUE);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Draws the frame by filling the whole box and then a smaller face over it: at scale 2 the frame
// is 4 pixels for the default button and 2 for the others.
void MessageBoxWindow::PaintButton(HDC dc, std::size_t index, HFONT font) const {
    const int s = controls::Scale();
    const Button& button = m_buttons[index];
    // An empty m_pressed equals no index, so no button is drawn as pressed.
    const bool pressed = m_pressed == index;
    FillBox(dc, button.box, kFrameColour);
    RECT face = button.box;
    // The default button, the one Enter takes, has the heavier frame.
    InflateRect(&face, index == m_defaultButton ? -2 * s : -s, index == m_defaultButton ? -2 * s : -s);
    FillBox(dc, face, pressed ? controls::kHighlightColour : controls::kHeaderColour);
    SelectedFont selected(dc, font);
    SetTextColor(dc, pressed ? controls::kHighlightTextColour : controls::kTextColour);
    RECT label = button.box;
    DrawText(dc, button.label.data(), static_cast<int>(button.label.size()), &label,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void MessageBoxWindow::Paint() {
    const int s = controls::Scale();
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(m_hwnd, &ps);
    const RECT all{0, 0, m_layout.size.cx, m_layout.size.cy};
    // The fills build on each other: the frame colour first, the window colour one pixel further
    // in, then the caption over both, so the thin border shows only around the body.
    FillBox(dc, all, kFrameColour);
    FillBox(dc, RECT{1, 1, all.right - 1, all.bottom - 1}, controls::kWindowColour);
    FillBox(dc, m_layout.caption, controls::kHighlightColour);
    SetBkMode(dc, TRANSPARENT);

    const HFONT captionFont = controls::MakeFont(kCaptionText * s, FW_BOLD);
    {
        SelectedFont selected(dc, captionFont);
        SetTextColor(dc, controls::kHighlightTextColour);
        RECT caption = m_layout.caption;
        caption.left += kCaptionIndent * s;
        caption.right -= kCaptionIndent * s;
        DrawText(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &caption,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    DeleteObject(captionFont);

    if (const auto icon = IconOf(m_type)) {
        FillBox(dc, m_layout.icon, icon->face);
        const HFONT glyphFont = controls::MakeFont(kIconGlyph * s, FW_BOLD);
        {
            SelectedFont selected(dc, glyphFont);
            SetTextColor(dc, controls::kHighlightTextColour);
            RECT glyph = m_layout.icon;
            DrawText(dc, icon->glyph.data(), static_cast<int>(icon->glyph.size()), &glyph,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        DeleteObject(glyphFont);
    }

    const HFONT bodyFont = controls::MakeFont(kBodyText * s);
    {
        SelectedFont selected(dc, bodyFont);
        SetTextColor(dc, controls::kTextColour);
        RECT text = m_layout.text;
        // Without DT_NOCLIP the text is clipped to its rectangle, which keeps a text shortened by
        // Relayout from running over the buttons.
        DrawText(dc, m_text.c_str(), static_cast<int>(m_text.size()), &text, DT_WORDBREAK | DT_NOPREFIX);
    }
    DeleteObject(bodyFont);

    const HFONT buttonFont = controls::MakeFont(kButtonText * s, FW_BOLD);
    // The font matches the one Relayout measured the labels with; another size or weight would
    // make the button width wrong.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        PaintButton(dc, i, buttonFont);
    DeleteObject(buttonFont);
    EndPaint(m_hwnd, &ps);
}

// Empty for a point in the gaps or outside the box. PtInRect leaves out the right and bottom
// edges.
std::optional<std::size_t> MessageBoxWindow::ButtonAt(POINT client) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (PtInRect(&m_buttons[i].box, client))
            return i;
    return std::nullopt;
}

// The first answer stands and an index beyond the set is ignored. Nothing is destroyed here, as
// the window procedure is still running; the loop in MessageBox sees the answer once the message
// has been dispatched.
void MessageBoxWindow::Choose(std::size_t index) {
    if (!m_answer && index < m_buttons.size())
        m_answer = m_buttons[index].id;
}

void MessageBoxWindow::OnKey(UINT virtualKey) {
    switch (virtualKey) {
    case VK_RETURN:
        Choose(m_defaultButton);
        break;
    case VK_ESCAPE:
        if (const auto id = EscapeAnswer())
            if (!m_answer)
                m_answer = *id;
        break;
    // The soft keys: the left one takes the first button, the right one the last of two or more.
    case VK_F1:
        Choose(0);
        break;
    case VK_F2:
        // With a single button only the left soft key answers, and the right one does nothing.
        if (m_buttons.size() > 1)
            Choose(m_buttons.size() - 1);
        break;
    default:
        break;
    }
}

LRESULT MessageBoxWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The halves are signed: under capture the stylus can be left of or above the box, and 0xFFFB
    // must read as -5, not 65531. Only the mouse messages use this point.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, since Paint covers the whole client area and a separate
        // erase would flicker.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_pressed = ButtonAt(point);
        if (m_pressed) {
            // Capture brings the button-up here even when the stylus leaves the window, so the
            // pressed look is taken back.
            SetCapture(hwnd);
            InvalidateRect(hwnd, &m_buttons[*m_pressed].box, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        // A tap answers only when the stylus leaves the screen on the button it came down on.
        if (m_pressed) {
            // Copied before the reset, because the index is still needed for the redraw and the
            // comparison.
            const std::size_t pressed = *m_pressed;
            m_pressed.reset();
            ReleaseCapture();
            InvalidateRect(hwnd, &m_buttons[pressed].box, FALSE);
            // Down on Yes and up on No, or up beside the buttons, gives a different or empty value
            // and leaves the box unanswered.
            if (ButtonAt(point) == pressed)
                Choose(pressed);
        }
        return 0;
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == kSettingChangeRotation)
            Relayout();
        return 0;
    case WM_CLOSE:
        // Closing the box is its Escape: a box that cannot be escaped stays until it is answered.
        OnKey(VK_ESCAPE);
        // DefWindowProc would destroy the window on WM_CLOSE, so the message must not reach it.
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace ce
