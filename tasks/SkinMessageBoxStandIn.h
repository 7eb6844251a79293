#pragma once
// Until the skinned message box is here: the platform's box, with the arguments the skinned one takes,
// so its callers do not change when it comes.

#include "platform/ui/Wnd.h"
#include "platform/user/MessageBox.h"

#include <string>
#include <string_view>

namespace taskwarden {

inline int SkinMessageBox(std::u16string_view text, std::u16string_view caption, ce::UINT style,
                          ce::ui::CWnd* owner = nullptr) {
    const std::u16string t(text), c(caption);
    return ce::MessageBox(owner ? owner->GetSafeHwnd() : ce::HWND{}, t.c_str(), c.c_str(), style);
}

} // namespace taskwarden
