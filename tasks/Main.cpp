#include "tasks/Main.h"

#include "tasks/MainDialog.h"
#include "tasks/skin/TaskScreen.h"

#include "platform/user/User.h"
#include "support/ProgramFolder.h"

namespace taskwarden {

// No check for a running copy: a second Taskwarden is a second window. The scale is fixed before
// any window exists, as every length of the program depends on it.
int ProgramMain(ce::HINSTANCE, const std::u16string&, int) {
    const TaskSkin skin(support::ProgramFolder(), ScaleFactorFor(ce::GetSystemMetrics(ce::SM_CYSCREEN)));
    CMainDialog dialog(skin);
    dialog.DoModal();
    return 0;
}

} // namespace taskwarden
