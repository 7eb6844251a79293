/*
 * Takes the phone's application buttons as hot keys while the dialog is open, so a press comes
 * here as WM_HOTKEY. The first message of a press selects a button: its record is read, the
 * left-hand choice is relabelled and the window repainted. Painting measures the texts and leaves
 * the rectangles that drawing the pressed button relies on. Done then assigns or resets the
 * selected button, depending on whether it already starts the program. The keys are released on
 * closing, on window destruction and in the destructor, whichever comes first.
 */
#include "tasks/HardButtonDialog.h"

#include "tasks/ButtonAssignment.h"
#include "tasks/ButtonIcon.h"
#include "tasks/TaskwardenIds.h"

#include "platform/user/UserExtras.h"

#include "shared/ScreenCaptureContract.h"

namespace taskwarden {

namespace {

constexpr int kTitleIcon = 0;
constexpr int kRightImage = 7;
constexpr int kFontUnits = 13;
constexpr int kLargeSquareFontUnits = 17;

constexpr ce::UINT kButtonModifiers = 0x1008; // the Windows key, and the key's release as well
constexpr ce::UINT kFirstApplicationButton = 0xC1;
constexpr ce::UINT kLastApplicationButton = 0xCF;
// Tested in the low word of WM_HOTKEY's lParam, which carries the modifiers; it is the same bit
// that kButtonModifiers asks for.
constexpr ce::LPARAM kKeyUp = 0x1000;

// The layout numbers from here on are unscaled and are multiplied by the skin's scale when
// painting.
constexpr int kMargin = 4;
constexpr int kPromptTop = 32;
constexpr int kPromptBottom = 47;
constexpr int kWarningGap = 50;
constexpr int kNameAbove = 7;
constexpr int kNameBelow = 8;
constexpr int kNameGap = 25;
constexpr int kIconBox = 20;
constexpr int kIconSize = 16;
constexpr ce::COLORREF kWarningColour = ce::RGB(245, 24, 155);
constexpr ce::COLORREF kTextColour = ce::RGB(0, 0, 0);
constexpr const char16_t* kDoneLabel = u"Done";
constexpr const char16_t* kResetLabel = u"Reset";

// Replaces the first %s only and returns a pattern without one unchanged. The name is inserted as
// plain text, so a percent sign in it has no effect.
std::u16string Fill(std::u16string_view pattern, std::u16string_view name) {
    std::u16string text(pattern);
    const std::size_t at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, name);
    return text;
}

std::u16string Prompt(std::u16string_view name) {
    return Fill(u"Please press a hard button to assign %s to the button:", name);
}

std::u16string Warning(std::u16string_view name) {
    return Fill(u"This button is being assigned to other application, you can choose 'Done' to assign %s to this "
                u"button or choose 'Cancel' to keep previously.",
                name);
}

// DT_NOPREFIX keeps an ampersand in a program name from being drawn as an underline. With
// DT_CALCRECT nothing is drawn and `rect` is overwritten with the measured size, so callers pass a
// copy when they still need the original.
int DrawTextIn(ce::HDC dc, const std::u16string& text, ce::RECT& rect, ce::UINT format) {
    return ce::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | ce::DT_NOPREFIX);
}

} // namespace

ButtonProgram ScreenCaptureButton(const std::u16string& programFolder) {
    return {travona::kScreenCaptureButtonName, travona::kScreenCaptureButtonEntry,
            programFolder + travona::kScreenCaptureProgram};
}

CHardButtonDialog::CHardButtonDialog(const TaskSkin& skin, ce::ui::CWnd* parent, ButtonProgram program)
    : CSkinDialog(skin, IDD_HARD_BUTTON, parent), m_program(std::move(program)) {
    set_title_icon(kTitleIcon);
    set_right_image(kRightImage);
    set_menu(IDR_HARD_BUTTON_SOFTKEYS);
    ce::LOGFONT font;
    font.lfHeight = skin.S(skin.Screen().layout == ScreenLayout::LargeSquare ? kLargeSquareFontUnits : kFontUnits);
    font.lfWeight = 400;
    // Seven characters are the six letters and the terminating null.
    std::char_traits<char16_t>::copy(font.lfFaceName, u"Tahoma", 7);
    m_font = ce::CreateFontIndirect(&font);
}

CHardButtonDialog::~CHardButtonDialog() {
    UnregisterButtons();
    if (m_font)
        ce::DeleteObject(m_font);
}

ce::BOOL CHardButtonDialog::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    Place();
    CreateSoftKeyBar();
    RegisterButtons();
    return ce::FALSE;
}

// Keys past the last application button get none: the next virtual keys are other keys of the phone,
// which the dialog has no business taking.
void CHardButtonDialog::RegisterButtons() {
    m_keyNames = ListButtonKeys();
    for (std::size_t i = 0; i < m_keyNames.size(); ++i) {
        // The first key name gets key 0xC1 and id 1, the fifteenth gets 0xCF and id 15, and a
        // sixteenth ends the loop. Ids start at 1 so that 0 can mean that no button has been
        // pressed.
        const ce::UINT key = kFirstApplicationButton + static_cast<ce::UINT>(i);
        if (key > kLastApplicationButton)
            break;
        const int id = static_cast<int>(i) + 1;
        // Only the ids that were really registered are kept, so releasing does not touch a key
        // that was refused.
        if (ce::RegisterHotKey(m_hWnd, id, kButtonModifiers, key))
            m_hotKeys.push_back(id);
    }
}

// The buttons go back to the shell as soon as the dialog is done with them, not when its window goes.
void CHardButtonDialog::UnregisterButtons() {
    if (m_hWnd)
        for (int id : m_hotKeys)
            ce::UnregisterHotKey(m_hWnd, id);
    // Emptied so that a later call, from WM_DESTROY or the destructor, finds nothing left to
    // release.
    m_hotKeys.clear();
}

// One push gives a message for the press and another for the release. The first one shows the
// button and sets the latch; while it is set, further messages are ignored until one carries the
// key-up bit. Without the latch the release would read the record and repaint a second time.
void CHardButtonDialog::OnHotKey(ce::WPARAM id, ce::LPARAM lParam) {
    if (!m_latch) {
        ShowPressedButton(static_cast<int>(id));
        m_latch = true;
    } else if ((lParam & kKeyUp) != 0) {
        m_latch = false;
    }
}

void CHardButtonDialog::ShowPressedButton(int id) {
    // The names are read again because the id is only a position in this list, and the key has to
    // be looked up in its present state.
    m_keyNames = ListButtonKeys();
    // All that belongs to the former button is cleared before the lookup. A button without a
    // record then shows no name or icon and offers Done, and an id beyond the list leaves the key
    // empty, which makes Done change nothing.
    m_pressed = id;
    m_pressedKey.clear();
    m_pressedKeyPath.clear();
    m_pressedName.clear();
    m_pressedIcon.Release();
    m_startsProgram = false;
    if (id >= 1 && static_cast<std::size_t>(id) <= m_keyNames.size()) {
        m_pressedKey = m_keyNames[static_cast<std::size_t>(id) - 1];
        m_pressedKeyPath = ButtonKeyPath(m_pressedKey);
        if (const auto record = ReadButton(m_pressedKeyPath)) {
            m_pressedName = record->name;
            const int size = skin().S(kIconSize);
            const ce::HDC screen = ce::GetDC(ce::HWND{});
            m_pressedIcon = IconImage(LoadButtonIcon(record->icon, size), size, size, screen);
            ce::ReleaseDC(ce::HWND{}, screen);
            m_startsProgram = ButtonStarts(*record, m_program.path);
        }
    }
    RelabelSoftKey(IDM_HARD_BUTTON_DONE, m_startsProgram ? kResetLabel : kDoneLabel);
    Invalidate(ce::FALSE);
    // Paints now instead of waiting for the message queue to run empty.
    UpdateWindow();
}

// Works from the top down, as each position depends on the one before. At scale 1 with the client
// top at 0, a one-line prompt spans 32 to 47, the warning starts at 97, the middle is 72 and the
// name line spans 65 to 80. A prompt that wraps down to 60 moves the warning to 110 and the middle
// to 85.
void CHardButtonDialog::PaintContent(ce::HDC dc) {
    ce::RECT client;
    GetClientRect(&client);
    const int s = skin().scale();
    const ce::HGDIOBJ previous = m_font ? ce::SelectObject(dc, m_font) : ce::HGDIOBJ{};
    ce::SetBkMode(dc, ce::TRANSPARENT);
    ce::SetTextColor(dc, kTextColour);

    const std::u16string prompt = Prompt(m_program.name);
    m_promptRect = {kMargin * s, client.top + kPromptTop * s, client.right, client.top + kPromptBottom * s};
    ce::RECT needed = m_promptRect;
    DrawTextIn(dc, prompt, needed, ce::DT_CALCRECT | ce::DT_WORDBREAK);
    m_promptRect.bottom = std::max(m_promptRect.bottom, needed.bottom);
    ce::RECT promptBox = m_promptRect;
    DrawTextIn(dc, prompt, promptBox, ce::DT_WORDBREAK);

    const std::u16string warning = Warning(m_program.name);
    m_warningRect = {kMargin * s, m_promptRect.bottom + kWarningGap * s, client.right,
                     m_promptRect.bottom + kWarningGap * s};
    DrawTextIn(dc, warning, m_warningRect, ce::DT_CALCRECT | ce::DT_WORDBREAK);
    // Measuring has narrowed the rectangle to the text; the full width is restored for drawing.
    m_warningRect.right = client.right;

    const std::u16string nameText = m_program.name + u" ->";
    const int middle = (m_promptRect.bottom + m_warningRect.top) / 2;
    ce::RECT nameRect{kMargin * s, middle - kNameAbove * s, kMargin * s, middle + kNameBelow * s};
    DrawTextIn(dc, nameText, nameRect, ce::DT_CALCRECT | ce::DT_SINGLELINE);
    // Measuring also rewrote the height, and DT_VCENTER needs the intended one to centre in.
    nameRect.top = middle - kNameAbove * s;
    nameRect.bottom = middle + kNameBelow * s;
    DrawTextIn(dc, nameText, nameRect, ce::DT_SINGLELINE | ce::DT_VCENTER);
    // The gap of 25 units leaves room for the 20-unit icon box, which DrawPressedButton places
    // just left of this line.
    m_nameLine = {nameRect.right + kNameGap * s, nameRect.top, client.right, nameRect.bottom};

    if (m_pressed != 0)
        DrawPressedButton(dc);
    // The font must not stay selected in the device context, since the destructor deletes it.
    if (previous)
        ce::SelectObject(dc, previous);
}

// Needs m_nameLine and m_warningRect from the same paint, so PaintContent calls it last. The name
// keeps the text colour set there; only the warning is drawn in its own colour, which is put back
// afterwards.
void CHardButtonDialog::DrawPressedButton(ce::HDC dc) {
    const int s = skin().scale();
    const ce::RECT iconBox{m_nameLine.left - kIconBox * s, m_nameLine.top, m_nameLine.left,
                           m_nameLine.top + kIconSize * s};
    ce::FillRect(dc, &iconBox, static_cast<ce::HBRUSH>(ce::GetStockObject(ce::WHITE_BRUSH)));
    m_pressedIcon.Draw(dc, iconBox.left, iconBox.top);
    ce::RECT nameBox = m_nameLine;
    DrawTextIn(dc, m_pressedName, nameBox, ce::DT_SINGLELINE | ce::DT_VCENTER);
    const ce::COLORREF before = ce::SetTextColor(dc, kWarningColour);
    ce::RECT warningBox = m_warningRect;
    DrawTextIn(dc, Warning(m_program.name), warningBox, ce::DT_WORDBREAK);
    ce::SetTextColor(dc, before);
}

void CHardButtonDialog::OnRelayout() {
    Place();
    Invalidate(ce::FALSE);
}

// Without a press it changes no button, yet still closes with kDone.
void CHardButtonDialog::Done() {
    if (m_pressed != 0) {
        m_keyNames.clear();
        if (!m_pressedKey.empty()) {
            if (m_startsProgram)
                ResetButton(m_pressedKey);
            else
                AssignButton(m_pressedKey, m_program.name, m_program.path);
        }
    }
    Close(kDone);
}

void CHardButtonDialog::Close(int result) {
    UnregisterButtons();
    EndDialog(result);
}

bool CHardButtonDialog::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_HOTKEY:
        OnHotKey(wParam, lParam);
        result = 0;
        return true;
    case ce::WM_COMMAND:
        switch (wParam & 0xFFFF) {
        case IDM_HARD_BUTTON_DONE:
            Done();
            result = 0;
            return true;
        case IDM_HARD_BUTTON_CANCEL:
        case static_cast<ce::WPARAM>(ce::IDCANCEL):
            Close(kCancel);
            result = 0;
            return true;
        default:
            break;
        }
        break;
    // Covers a window that goes away without Close, while its handle can still be used to release
    // the keys.
    case ce::WM_DESTROY:
        UnregisterButtons();
        break;
    default:
        break;
    }
    return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
