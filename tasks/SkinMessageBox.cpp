/*
 * Shows a modal message box drawn from skin pictures and falls back on the platform's own box when
 * they can't be loaded. The constructor works out the picture packs' paths; OnInitDialog loads the
 * pictures, lays out the text and buttons, and renders the box into m_canvas, from which Paint
 * copies. Pen messages are tested against m_layout: a press or a tick updates the canvas and then
 * invalidates the window, while a pen down on the title starts a drag. The button remembered on
 * pen down gives the dialog's result on pen up.
 */
#include "tasks/SkinMessageBox.h"

#include "tasks/SkinSound.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/skin/SettingsReader.h"
#include "tasks/skin/TaskScreen.h"

#include "platform/user/MessageBox.h"
#include "platform/user/UserExtras.h"

#include "support/ProgramFolder.h"

#include <array>

namespace taskwarden {

namespace {

constexpr const char16_t* kBoxPackKey = u"Skinbmsb24";
constexpr const char16_t* kIconPackKey = u"Skinbmsb32";
// These numbers are for scale 1. LoadImages passes each through ScaledImage, so at scale 2 the
// button's 2 becomes 3 and its pressed form's 4 becomes 5.
constexpr int kTitleBarImage = 0;
constexpr int kButtonImage = 2;
constexpr int kPressedButtonImage = 4;
constexpr int kCheckBoxImage = 6;

constexpr ce::DWORD kBoxWindowStyle = 0x00010000; // no caption, no border
constexpr ce::WPARAM kScreenChanged = 12290;

constexpr int kTextFontUnits = 13;
constexpr int kButtonFontUnits = 15;
constexpr int kTitleFontUnits = 13;
constexpr int kIconX = 2;
constexpr int kCheckTextIndent = 20;
constexpr ce::COLORREF kLabelGrey = ce::RGB(78, 78, 78);
constexpr ce::COLORREF kTextBlack = ce::RGB(0, 0, 0);
constexpr const char16_t* kDoNotShowText = u"Don't show this message again.";

ce::HFONT BoxFont(int height, int weight) {
    ce::LOGFONT font;
    // A positive height asks for the whole character cell, internal leading included; a negative
    // one would mean the height of the characters alone.
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfQuality = ce::CLEARTYPE_QUALITY;
    // The count of 7 takes in the closing zero after the six letters.
    std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
    return ce::CreateFontIndirect(&font);
}

// Draws with a font selected for the call, in a colour, on a transparent background.
void DrawBoxText(ce::HDC dc, std::u16string_view text, ce::RECT rect, ce::HFONT font, ce::COLORREF colour,
                 ce::UINT format) {
    // Without a font the text is drawn in the one the context already has. The former font goes
    // back afterwards, because a font must not be deleted while it is still selected into a
    // context.
    const ce::HGDIOBJ previous = font ? ce::SelectObject(dc, font) : ce::HGDIOBJ{};
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, colour);
    ce::DrawText(dc, text.data(), static_cast<int>(text.size()), &rect, format | ce::DT_NOPREFIX);
    if (font)
        ce::SelectObject(dc, previous);
}

// Stretches the whole picture over the rectangle.
void StretchOver(ce::HDC dc, support::SkinImage& image, const ce::RECT& rect) {
    const ce::HDC source = image.GetDC();
    if (source)
        ce::StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0,
                       image.width(), image.height(), ce::SRCCOPY);
}

// The right and bottom edges count as outside, so rectangles that touch don't share a point: where
// the check row ends and the buttons begin, a tap belongs to the buttons.
bool Inside(const ce::RECT& rect, ce::POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The casts to short keep the sign. While the pen is captured it can be left of or above the box,
// and 0xFFFF must then be read as -1, not 65535.
ce::POINT PointOf(ce::LPARAM lParam) {
    return {static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)};
}

} // namespace

CSkinMessageBox::CSkinMessageBox(std::u16string text, std::u16string caption, ce::UINT style, DoNotShow option,
                                 ce::ui::CWnd* owner)
    : CDialog(IDD_SKIN_MESSAGE_BOX, owner), m_text(std::move(text)), m_caption(std::move(caption)), m_style(style),
      m_option(option), m_scale(ScaleFactorFor(ce::GetSystemMetrics(ce::SM_CYSCREEN))),
      m_programFolder(support::ProgramFolder()) {
    SettingsReader reader;
    // A constructor can't return a failure, so the pack paths just stay unset here, and LoadImages
    // decides whether the box can be built.
    if (!reader.Load(m_programFolder + kInterfacesFolder + kSkinIndexFile))
        return;
    // The order fixes the slots: LoadImages takes the title, button and check-box pictures from
    // m_packs[0] and the icon from m_packs[1].
    const std::array keys = {kBoxPackKey, kIconPackKey};
    for (std::size_t k = 0; k < keys.size(); ++k)
        m_packs[k] = m_programFolder + kInterfacesFolder + reader.FindNext(keys[k]).value_or(u"");
}

CSkinMessageBox::~CSkinMessageBox() {
    FreeImages();
    DeleteFonts();
}

bool CSkinMessageBox::LoadImages() {
    auto load = [this](const std::u16string& pack, int number, support::SkinImage& image) {
        return image.LoadFromPack(pack, ScaledImage(number, m_scale));
    };
    // The chain stops at the first picture that fails, and the check-box picture is needed only
    // with the option on. On a failure the pictures already loaded are released, so the box has
    // its full set or none.
    const bool loaded = load(m_packs[0], kTitleBarImage, m_titleBar) && load(m_packs[0], kButtonImage, m_button) &&
                        load(m_packs[0], kPressedButtonImage, m_pressedButton) &&
                        (m_option == DoNotShow::Off || load(m_packs[0], kCheckBoxImage, m_checkBox)) &&
                        load(m_packs[1], IconImageForStyle(m_style), m_icon);
    if (!loaded)
        FreeImages();
    return loaded;
}

void CSkinMessageBox::FreeImages() {
    for (support::SkinImage* image : {&m_titleBar, &m_button, &m_pressedButton, &m_checkBox, &m_icon, &m_canvas})
        image->FreeBitmap();
}

void CSkinMessageBox::CreateFonts() {
    m_textFont = BoxFont(kTextFontUnits * m_scale, 400);
    m_buttonFont = BoxFont(kButtonFontUnits * m_scale, 700);
    m_titleFont = BoxFont(kTitleFontUnits * m_scale, 700);
}

// Each handle is cleared once deleted, so calling this again does no harm.
void CSkinMessageBox::DeleteFonts() {
    for (ce::HFONT* font : {&m_textFont, &m_buttonFont, &m_titleFont})
        if (*font) {
            ce::DeleteObject(*font);
            *font = {};
        }
}

ce::BOOL CSkinMessageBox::OnInitDialog() {
    CDialog::OnInitDialog();
    // The pictures come first because the layout needs the heights of the title bar and the
    // button. A failure also ends the dialog before the sound is played, so that the caller can
    // show another box instead.
    if (!LoadImages()) {
        EndDialog(kCannotBuild);
        return ce::FALSE;
    }
    PlaySkinSound(m_programFolder, SoundKeyForStyle(m_style));
    CreateFonts();
    ce::SetWindowLong(m_hWnd, ce::GWL_STYLE, static_cast<ce::LONG>(kBoxWindowStyle));
    {
        // The canvas can't be made before the layout gives its size, so a one-pixel bitmap lends a
        // context for measuring. The text font has to be selected in it, or the text would be
        // measured in a different font from the one Render uses.
        support::SkinImage measuring;
        measuring.CreateFilled(1, 1, 0xFFFFFF);
        const ce::HDC dc = measuring.GetDC();
        const ce::HGDIOBJ previous = ce::SelectObject(dc, m_textFont);
        m_layout = LayOutBox(dc, m_text, m_style,
                             BoxMetrics{m_scale, m_titleBar.height(), m_button.height(), m_option == DoNotShow::On});
        ce::SelectObject(dc, previous);
    }
    // Render goes before Centre, whose MoveWindow asks for a repaint: Paint has nothing to copy
    // until the canvas exists.
    Render();
    Centre();
    return ce::FALSE;
}

void CSkinMessageBox::Centre() {
    const int x = (ce::GetSystemMetrics(ce::SM_CXSCREEN) - m_layout.width) / 2;
    const int y = (ce::GetSystemMetrics(ce::SM_CYSCREEN) - m_layout.height) / 2;
    MoveWindow(x, y, m_layout.width, m_layout.height, ce::TRUE);
}

void CSkinMessageBox::Render() {
    if (!m_canvas.CreateFilled(m_layout.width, m_layout.height, 0xFFFFFF))
        return;
    const ce::HDC dc = m_canvas.GetDC();
    const int titleHeight = m_titleBar.height();
    StretchOver(dc, m_titleBar, {0, 0, m_layout.width, titleHeight});
    DrawBoxText(dc, m_caption, {0, 0, m_layout.width, titleHeight}, m_titleFont, kLabelGrey,
                ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE);
    m_icon.DrawBlended(dc, kIconX * m_scale, (titleHeight - m_icon.height()) / 2, true);
    for (std::size_t k = 0; k < m_layout.buttons.size(); ++k)
        DrawButton(dc, m_layout.buttons[k], static_cast<int>(k) == m_pressed);
    // A single line is centred over the full width of the box. Wrapped text keeps to its measured
    // rectangle, so that it breaks where the layout expected it to.
    if (m_layout.singleLine)
        DrawBoxText(dc, m_text, {0, m_layout.text.top, m_layout.width, m_layout.text.bottom}, m_textFont, kTextBlack,
                    ce::DT_CENTER | ce::DT_SINGLELINE);
    else
        DrawBoxText(dc, m_text, m_layout.text, m_textFont, kTextBlack, ce::DT_LEFT | ce::DT_WORDBREAK);
    if (m_option == DoNotShow::On) {
        const ce::RECT& row = m_layout.checkRow;
        // The picture holds both states side by side, unticked on the left and ticked on the
        // right: in one 40 pixels wide, the ticked half starts at 20.
        const int half = m_checkBox.width() / 2;
        if (const ce::HDC check = m_checkBox.GetDC())
            ce::BitBlt(dc, row.left, row.top, half, m_checkBox.height(), check, m_ticked ? half : 0, 0, ce::SRCCOPY);
        DrawBoxText(dc, kDoNotShowText, {row.left + kCheckTextIndent * m_scale, row.top, row.right, row.bottom},
                    m_textFont, kTextBlack, ce::DT_LEFT | ce::DT_SINGLELINE | ce::DT_VCENTER);
    }
}

// The pen handlers call this directly to change one button without rendering the whole box again.
// The stretched picture covers the old label before the new one is drawn.
void CSkinMessageBox::DrawButton(ce::HDC dc, const BoxButton& button, bool pressed) {
    StretchOver(dc, pressed ? m_pressedButton : m_button, button.rect);
    DrawBoxText(dc, button.label, button.rect, m_buttonFont, kLabelGrey, ce::DT_CENTER | ce::DT_TOP | ce::DT_SINGLELINE);
}

void CSkinMessageBox::Paint() {
    ce::PAINTSTRUCT paint;
    // BeginPaint marks the window as up to date even if there is no canvas to draw; without it
    // WM_PAINT would keep coming back.
    const ce::HDC dc = ce::BeginPaint(m_hWnd, &paint);
    ce::RECT client;
    GetClientRect(&client);
    if (m_canvas.has_bitmap())
        m_canvas.Draw(dc, (client.right - m_canvas.width()) / 2, (client.bottom - m_canvas.height()) / 2);
    ce::EndPaint(m_hWnd, &paint);
}

void CSkinMessageBox::OnPenDown(ce::POINT point) {
    // The capture brings later moves and the release here even when the pen leaves the box, so a
    // drag or a press still gets its end.
    SetCapture();
    if (point.y <= m_titleBar.height()) {
        m_dragging = true;
        m_dragStart = point;
        return;
    }
    if (m_option == DoNotShow::On && Inside(m_layout.checkRow, point)) {
        m_ticked = !m_ticked;
        Render();
        Invalidate(ce::FALSE);
        return;
    }
    for (std::size_t k = 0; k < m_layout.buttons.size(); ++k)
        if (Inside(m_layout.buttons[k].rect, point)) {
            m_pressed = static_cast<int>(k);
            DrawButton(m_canvas.GetDC(), m_layout.buttons[k], true);
            Invalidate(ce::FALSE);
            return;
        }
}

void CSkinMessageBox::OnPenMove(ce::POINT point) {
    if (!m_dragging)
        return;
    ce::RECT window;
    GetWindowRect(&window);
    // Both points are in client coordinates, which travel with the window, so m_dragStart stays as
    // it is: begun at 10, a pen at 15 moves the window by 5 and is then at 10 again.
    MoveWindow(window.left + point.x - m_dragStart.x, window.top + point.y - m_dragStart.y,
               window.right - window.left, window.bottom - window.top, ce::TRUE);
}

void CSkinMessageBox::OnPenUp() {
    ce::ReleaseCapture();
    m_dragging = false;
    // A negative index means that no button took the pen down, as after a drag or a tap on the
    // check box.
    if (m_pressed < 0)
        return;
    const BoxButton& button = m_layout.buttons[static_cast<std::size_t>(m_pressed)];
    m_pressed = -1;
    DrawButton(m_canvas.GetDC(), button, false);
    Invalidate(ce::FALSE);
    int result = button.result;
    // With the option on, the tick is added to the button's id, and the caller has to separate the
    // two; with it off the plain id is returned.
    if (m_option == DoNotShow::On)
        result += m_ticked ? kTicked : kNotTicked;
    EndDialog(result);
}

bool CSkinMessageBox::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    // Reporting the background as erased avoids a flicker, since Paint copies a picture of the
    // whole box.
    case ce::WM_ERASEBKGND:
        result = 1;
        return true;
    case ce::WM_PAINT:
        Paint();
        result = 0;
        return true;
    case ce::WM_LBUTTONDOWN:
    // In a window whose class takes double clicks, the second of two quick taps arrives as this
    // message instead of a button down; without the case that tap would be lost.
    case ce::WM_LBUTTONDBLCLK:
        OnPenDown(PointOf(lParam));
        result = 0;
        return true;
    case ce::WM_MOUSEMOVE:
        OnPenMove(PointOf(lParam));
        result = 0;
        return true;
    case ce::WM_LBUTTONUP:
        OnPenUp();
        result = 0;
        return true;
    case ce::WM_SETTINGCHANGE:
        // Only the position is worked out again for the new screen; the scale, the layout and the
        // canvas stay as they were made at the start.
        if (wParam == kScreenChanged) {
            Centre();
            Invalidate(ce::FALSE);
        }
        result = 0;
        return true;
    default:
        break;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

int SkinMessageBox(std::u16string_view text, std::u16string_view caption, ce::UINT style, ce::ui::CWnd* owner) {
    CSkinMessageBox box{std::u16string(text), std::u16string(caption), style, DoNotShow::Off, owner};
    const auto result = static_cast<int>(box.DoModal());
    // kCannotBuild means the skinned box was given up before it could ask anything, so the same
    // text, caption and style go to the platform's box and the user still gets the message.
    if (result != CSkinMessageBox::kCannotBuild)
        return result;
    // A string view need not end in a zero, which the platform call relies on, so it gets copies.
    const std::u16string textCopy(text), captionCopy(caption);
    return ce::MessageBox(owner ? owner->GetSafeHwnd() : ce::HWND{}, textCopy.c_str(), captionCopy.c_str(), style);
}

} // namespace taskwarden
