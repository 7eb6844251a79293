/*
 * Shows four icon buttons side by side and runs the action of the one pressed. SetButtons picks
 * one of two sets but changes only labels, action codes and image ids, so LoadImages must follow
 * before the new pictures show. ComputeGeometry fills the rectangles that both drawing and hit
 * testing use, and has to run before either. Actions either start a program or send the owner a
 * message, and they run when the pen goes down, not when it is lifted.
 */
#include "tasks/ButtonBar.h"

#include "tasks/LaunchTarget.h"
#include "tasks/TaskCloser.h"
#include "tasks/TaskwardenIds.h"

#include "shared/ScreenCaptureContract.h"

#include "platform/user/Module.h"

namespace taskwarden {

namespace {

constexpr int kIconSize = 38;
constexpr int kIconTop = 3;
constexpr int kLabelHeight = 14;
constexpr int kLabelTextHeight = 12;
// Added to a button's image id to get its pressed picture: 0 to 3 become 4 to 7, and 14 to 17
// become 18 to 21.
constexpr int kPressedOffset = 4;
constexpr int kNarrowBackground = 8;
constexpr int kWideBackground = 9;
constexpr int kWideScreenUnits = 320;

enum Action : int { Phone, Messaging, Programs, Settings, ProcMem, ScreenCapture, CloseAll, CloseBackground };

struct ButtonSpec {
    const char16_t* label;
    int action;
    int imageId;
};
constexpr std::array<ButtonSpec, 4> kHomeSet = {
    ButtonSpec{u"Phone", Phone, 0}, {u"Messaging", Messaging, 1}, {u"Programs", Programs, 2}, {u"Settings", Settings, 3}};
constexpr std::array<ButtonSpec, 4> kTasksSet = {ButtonSpec{u"Proc.Mem", ProcMem, 14},
                                                 {u"Scr.Capture", ScreenCapture, 15},
                                                 {u"Close all", CloseAll, 16},
                                                 {u"Close B.A", CloseBackground, 17}};

constexpr const char16_t* kPhoneProgram = u"\\Windows\\cprog.exe";
constexpr const char16_t* kMessagingProgram = u"\\Windows\\tmail.exe";
constexpr const char16_t* kInboxParameters = u" -service \"SMS\" -open \"inbox\"";
constexpr const char16_t* kPhoneLibrary = u"phone.dll";
constexpr const char16_t* kProcessViewer = u"Procwatch.exe";

// Each coordinate is a signed 16-bit half of lParam. The cast to short keeps the sign, which
// matters while the mouse is captured: 0xFFFF is -1, just outside the window, not 65535.
int XOf(ce::LPARAM lParam) { return static_cast<short>(lParam & 0xFFFF); }
int YOf(ce::LPARAM lParam) { return static_cast<short>((lParam >> 16) & 0xFFFF); }

// A phone without its telephony library has no SMS service to open.
bool HasPhoneLibrary() {
    // Loading serves only as a test for the library; the handle is freed at once to keep its
    // reference count balanced.
    const ce::HMODULE library = ce::LoadLibrary(kPhoneLibrary);
    if (!library)
        return false;
    ce::FreeLibrary(library);
    return true;
}

} // namespace

// Choosing a set here gives every button a valid action and image id before LoadImages or a press
// can use them.
CButtonBar::CButtonBar(const TaskSkin& skin) : CSkinView(skin, skin.settings().barColour) { SetButtons(ButtonSet::Home); }

bool CButtonBar::Create(ce::HWND owner) {
    if (!CSkinView::Create(u"WCE_Bar", owner, IDC_BAR, Shown::Yes))
        return false;
    return true;
}

void CButtonBar::SetButtons(ButtonSet set) {
    m_set = set;
    const auto& specs = set == ButtonSet::Home ? kHomeSet : kTasksSet;
    for (std::size_t k = 0; k < specs.size(); ++k) {
        m_buttons[k].action = specs[k].action;
        m_buttons[k].imageId = specs[k].imageId;
        m_labels[k] = specs[k].label;
    }
}

void CButtonBar::LoadImages(WithBackground background) {
    bool ok = true;
    if (background == WithBackground::Yes) {
        // The width is compared with 320 scaled units, not raw pixels, so the choice holds at
        // other skin scales; any other width gets the narrow background.
        const int id = skin().Screen().width == skin().S(kWideScreenUnits) ? kWideBackground : kNarrowBackground;
        ok = skin().LoadImage(Pack::General, id, m_background);
    }
    for (BarButton& button : m_buttons)
        ok = skin().LoadImage(Pack::General, button.imageId, button.image) && ok;
    if (!ok)
        set_failed();
}

void CButtonBar::ComputeGeometry() {
    ce::RECT client;
    GetClientRect(&client);
    // Each button gets a quarter of the width, rounded down. At a scale of 1, a 240-pixel bar
    // gives 60 per button, and a 38-pixel icon starts 11 pixels into its quarter.
    const int width = (client.right - client.left) / 4;
    const int icon = skin().S(kIconSize);
    for (int i = 0; i < 4; ++i) {
        BarButton& button = m_buttons[static_cast<std::size_t>(i)];
        const int left = i * width + (width - icon) / 2;
        const int top = client.top + skin().S(kIconTop);
        button.iconRect = {left, top, left + icon, top + icon};
        button.labelRect = {i * width, client.bottom - skin().S(kLabelHeight), (i + 1) * width, client.bottom};
    }
}

void CButtonBar::DrawContent(ce::HDC dc, const ce::RECT&) {
    m_background.Draw(dc, 0, 0);
    const TextScreen text = skin().Text();
    for (std::size_t k = 0; k < m_buttons.size(); ++k) {
        BarButton& button = m_buttons[k];
        button.image.DrawBlended(dc, button.iconRect.left, button.iconRect.top, true);
        DrawSkinText(dc, m_labels[k], button.labelRect, skin().settings().barTextColour, Weight::Normal,
                     kLabelTextHeight, ce::DT_CENTER, Smoothing::ClearType, text);
    }
}

bool CButtonBar::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_LBUTTONDOWN:
        OnPenDown(XOf(lParam), YOf(lParam));
        result = 0;
        return true;
    case ce::WM_LBUTTONUP:
        // Ends the capture that OnPenDown took; nothing is run here.
        ce::ReleaseCapture();
        result = 0;
        return true;
    default:
        break;
    }
    return CSkinView::OnWndMsg(message, wParam, lParam, result);
}

void CButtonBar::OnPenDown(int x, int y) {
    if (failed())
        return;
    // Captured before the hit test, so the matching pen-up arrives here even if the pen leaves the
    // bar or no icon was hit.
    SetCapture();
    for (BarButton& button : m_buttons) {
        const ce::RECT& r = button.iconRect;
        // Right and bottom edges lie outside the icon, as usual for a RECT. Only the icon reacts,
        // not the label below it.
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
            continue;
        support::SkinImage pressed;
        // The pressed picture is drawn straight to the window and stays until the PaintNow below.
        // If it cannot be loaded, the action still runs.
        if (skin().LoadImage(Pack::General, button.imageId + kPressedOffset, pressed)) {
            const ce::HDC dc = ce::GetDC(m_hWnd);
            pressed.DrawBlended(dc, r.left, r.top, true);
            ce::ReleaseDC(m_hWnd, dc);
        }
        RunAction(button.action);
        // The action may have switched the set; the bar may be gone if the program ended.
        if (m_hWnd)
            PaintNow();
        return;
    }
}

void CButtonBar::RunAction(int action) {
    const std::u16string& folder = skin().program_folder();
    switch (action) {
    case Phone:
        LaunchTarget(kPhoneProgram, u"");
        break;
    case Messaging:
        // Without the library the messaging program starts with no parameters.
        LaunchTarget(kMessagingProgram, HasPhoneLibrary() ? kInboxParameters : u"");
        break;
    case Programs:
        // SendMessage returns only after the owner has handled the message, so a change it makes
        // to the bar is in place when OnPenDown repaints.
        ce::SendMessage(owner(), MSG_SHOW_PROGRAMS, 0, 0);
        break;
    case Settings:
        ce::SendMessage(owner(), MSG_SHOW_SETTINGS, 0, 0);
        break;
    case ProcMem:
        // Folder and file name are joined with nothing between them, so the folder must end in a
        // backslash.
        LaunchTarget(folder + kProcessViewer, u"");
        break;
    case ScreenCapture:
        LaunchTarget(folder + travona::kScreenCaptureProgram, u"");
        break;
    case CloseAll:
        CloseTasks(owner(), folder, SpareFirst::No);
        // Sent after CloseTasks has returned; wParam tells the owner which of the two closing
        // buttons was used.
        ce::SendMessage(owner(), MSG_TASKS_CLOSED, kClosedAll, 0);
        break;
    case CloseBackground:
        CloseTasks(owner(), folder, SpareFirst::Yes);
        ce::SendMessage(owner(), MSG_TASKS_CLOSED, kClosedAllButFirst, 0);
        break;
    default:
        break;
    }
}

} // namespace taskwarden
