/*
 * Moves values between a dialog's controls and its members, one call per control, in the direction
 * m_bSaveAndValidate gives. The DDX_ and DDV_ functions share one CDataExchange, which remembers
 * the last prepared control and whether a check has failed. That memory makes order matter: a DDV_
 * call judges the control of the DDX_ call before it. After the first failure the later calls
 * return at once, so the user sees one message and the focus stays on that control.
 */
#include "platform/ui/DataExchange.h"

#include "platform/ui/Wnd.h"
#include "platform/user/MessageBox.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"

#include <charconv>
#include <optional>
#include <string>

namespace ce::ui {

namespace {

std::u16string TextOf(HWND control) {
    // One extra unit leaves room for the terminator that GetWindowText writes; the resize then
    // cuts the text to the count really copied, which is 0 for an empty control.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A decimal integer with an optional sign and blanks around it, as a user types one; nothing when
// the text holds anything else or the number does not fit.
std::optional<int> ParseInt(const std::u16string& text) {
    std::size_t first = text.find_first_not_of(u' ');
    std::size_t last = text.find_last_not_of(u' ');
    if (first == std::u16string::npos)
        return std::nullopt;
    std::string narrow;
    for (std::size_t i = first; i <= last; ++i) {
        // Checked before the narrowing cast, which would drop the high byte: U+0131 would become
        // 0x31, the digit '1'.
        if (text[i] > 0x7F)
            return std::nullopt;
        narrow += static_cast<char>(text[i]);
    }
    // std::from_chars takes a minus sign but no plus, so " +12 " is trimmed to "+12" and then
    // parsed as "12".
    if (!narrow.empty() && narrow[0] == '+')
        narrow.erase(0, 1);
    int value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // The end must be reached too: "12a" parses as 12 but stops at the 'a', and "2147483648" gives
    // a range error.
    if (error != std::errc() || end != narrow.data() + narrow.size())
        return std::nullopt;
    return value;
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    m_lastControl = m_pDlgWnd ? GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id) : HWND{};
    m_lastIsEdit = false;
    return m_lastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    const HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag.
    m_lastIsEdit = true;
    return control;
}

void CDataExchange::Fail(const std::u16string& why) {
    m_failed = true;
    const HWND dialog = m_pDlgWnd ? m_pDlgWnd->GetSafeHwnd() : HWND{};
    if (why.empty()) {
        MessageBeep(0);
    } else {
        std::u16string caption(static_cast<std::size_t>(GetWindowTextLength(dialog)) + 1, u'\0');
        caption.resize(static_cast<std::size_t>(GetWindowText(dialog, caption.data(), static_cast<int>(caption.size()))));
        MessageBox(dialog, why.c_str(), caption.empty() ? nullptr : caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    if (!m_lastControl)
        return;
    // The focus is set after the message box closes, since the box takes the focus while it is up.
    // Selecting an edit's whole text lets the next key typed replace it.
    SetFocus(m_lastControl);
    if (m_lastIsEdit)
        SendMessage(m_lastControl, EM_SETSEL, 0, -1);
}

// A control missing from the dialog leaves the member as it is and does not count as a failure.
void DDX_Text(CDataExchange* dx, int id, std::u16string& value) {
    if (!dx || dx->failed())
        return;
    const HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = TextOf(control);
    else
        SetWindowText(control, value.c_str());
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (!dx || dx->failed())
        return;
    const HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        const std::u16string text = [&] {
            std::u16string t;
            for (char c : std::to_string(value))
                t += static_cast<char16_t>(c);
            return t;
        }();
        SetWindowText(control, text.c_str());
        return;
    }
    // Text that is no number leaves the member as it was and keeps the dialog open.
    if (const auto parsed = ParseInt(TextOf(control)))
        value = *parsed;
    else
        dx->Fail(u"Please enter an integer.");
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (!dx || dx->failed())
        return;
    const HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // Saving stores the button's state as it comes; loading ticks the box for BST_CHECKED alone
    // and clears it for other values.
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    else
        SendMessage(control, BM_SETCHECK, value == static_cast<int>(BST_CHECKED) ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDV_MaxChars(CDataExchange* dx, const std::u16string& value, int maxChars) {
    if (!dx || dx->failed() || maxChars < 0)
        return;
    if (!dx->m_bSaveAndValidate) {
        // The edit of the DDX_Text just before takes no more than the member may hold.
        if (const HWND control = dx->last_control())
            SendMessage(control, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    // The length counts UTF-16 units, so a surrogate pair counts as two. With a limit of 5, five
    // units pass and six fail; by then DDX_Text has already stored the long text in the member.
    if (static_cast<int>(value.size()) > maxChars) {
        std::u16string why = u"Please enter no more than ";
        for (char c : std::to_string(maxChars))
            why += static_cast<char16_t>(c);
        dx->Fail(why + u" characters.");
    }
}

} // namespace ce::ui
