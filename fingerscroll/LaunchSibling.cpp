/*
 * Joins folder and name as they stand, so the folder must end in its backslash, then has the shell
 * start the program hidden and without error boxes.
 */
#include "fingerscroll/LaunchSibling.h"

#include "fingerscroll/SwipedeckNames.h"
#include "platform/shell/ShellApi.h"
#include "platform/user/User.h"

namespace swipedeck {

void LaunchSibling(const std::u16string& programFolder, const char16_t* exeName) {
    const std::u16string path = programFolder + exeName;
    ce::SHELLEXECUTEINFO info;
    info.fMask = ce::SEE_MASK_FLAG_NO_UI;
    info.lpFile = path.c_str();
    info.lpParameters = kSiblingArguments;
    info.nShow = ce::SW_HIDE;
    ce::ShellExecuteEx(&info);
}

} // namespace swipedeck
