// A dialog's controls reached through their ids: their text, numbers and check marks.

#include "platform/user/StandardControls.h"

#include <charconv>
#include <string>

namespace ce {

// The result is 0 both when the dialog has no such control and when the control itself answers 0,
// so a caller cannot tell the two apart.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text ? text : u"") : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxChars) {
    if (!buffer || maxChars <= 0)
        return 0;
    // Emptied before the lookup, so a missing control leaves an empty string and not the buffer's
    // old contents.
    buffer[0] = 0;
    const HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowText(control, buffer, maxChars)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same 32 bits print either way: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    const std::string digits = isSigned ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so the early returns below need only return 0; this flag is what tells a
    // failed read from a real 0.
    if (translated)
        *translated = FALSE;
    const HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    // One place more than the text for the terminating null; the resize after the read cuts the
    // string to what was copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    // Blanks around the number are allowed, as a user types them; nothing else is.
    const std::size_t first = text.find_first_not_of(u' ');
    const std::size_t last = text.find_last_not_of(u' ');
    if (first == std::u16string::npos)
        return 0;
    std::string narrow;
    for (std::size_t i = first; i <= last; ++i) {
        // Refused before the cast, which keeps only the low byte: U+0131 would otherwise pass as
        // 0x31, the digit 1.
        if (text[i] > 0x7F)
            return 0;
        narrow += static_cast<char>(text[i]);
    }
    const char* begin = narrow.data();
    const char* end = narrow.data() + narrow.size();
    if (isSigned) {
        std::int32_t value = 0;
        const auto [stop, error] = std::from_chars(begin, end, value);
        // Text left over counts as failure, so "12a" is refused, as are 2147483648, which
        // overflows, and "+5", since from_chars takes no plus sign.
        if (error != std::errc() || stop != end)
            return 0;
        if (translated)
            *translated = TRUE;
        // A negative number travels as its bit pattern: -5 returns 0xFFFFFFFB, which the caller
        // casts back.
        return static_cast<UINT>(value);
    }
    std::uint32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return 0;
    if (translated)
        *translated = TRUE;
    return value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    // The button's answer is dropped; TRUE means only that the control was found.
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

} // namespace ce
