#include "platform/user/MessageBox.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/MessageBoxLog.h"
#include "platform/user/MessageBoxWindow.h"
#include "platform/user/User.h"

namespace ce {

namespace {

// The window the box is modal to: the top-level window of the owner given.
HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// Disables the owner for as long as the box is up, and gives it back as it was.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner) : m_owner(owner), m_wasEnabled(owner && IsWindowEnabled(owner)) {
        if (m_wasEnabled)
            EnableWindow(m_owner, FALSE);
    }
    ~DisabledOwner() { Restore(); }
    void Restore() {
        if (m_wasEnabled && IsWindow(m_owner))
            EnableWindow(m_owner, TRUE);
        m_wasEnabled = false;
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    HWND m_owner;
    bool m_wasEnabled;
};

} // namespace

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    const HWND top = TopLevelOf(owner);
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    MessageBoxWindow box(text ? text : u"", caption ? caption : u"Error", type);
    DisabledOwner disabled(top);
    const HWND window = box.Create(top);
    if (!window)
        return 0;
    // The phone sounds the box's kind of message as the box appears.
    MessageBeep(type & MB_ICONMASK);

    ShownMessageBox shown{text ? text : u"", caption ? caption : u"Error", type, window, 0, {}};
    for (const auto& button : box.buttons()) {
        RECT screen = button.box;
        POINT corner{screen.left, screen.top};
        ClientToScreen(window, &corner);
        OffsetRect(&screen, corner.x - screen.left, corner.y - screen.top);
        shown.buttons.push_back(ShownMessageBox::Button{button.id, screen});
    }
    MessageBoxLog& log = CurrentDevice().service<MessageBoxLog>();
    const std::size_t entry = log.Shown(std::move(shown));

    // The box's own loop: every message of this thread goes on, and the owner, disabled, takes no input.
    int result = 0;
    bool quit = false;
    int quitCode = 0;
    while (!box.answer() && IsWindow(window)) {
        MSG msg;
        if (!GetMessage(&msg, HWND{}, 0, 0)) {
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (box.answer())
        result = *box.answer();
    else
        result = box.EscapeAnswer().value_or(0);
    log.Answered(entry, result);
    // The owner is enabled before the box goes, so that activation can return to it.
    disabled.Restore();
    if (IsWindow(window))
        DestroyWindow(window);
    if (top && IsWindow(top))
        SetForegroundWindow(top);
    if (quit)
        PostQuitMessage(quitCode); // the loop that called the box ends too
    return result;
}

} // namespace ce
