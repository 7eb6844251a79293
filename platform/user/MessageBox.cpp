#include "platform/user/MessageBox.h"

namespace ce {

int MessageBox(HWND, LPCWSTR, LPCWSTR, UINT) { return 0; }

} // namespace ce
