#include "tasks/TaskContent.h"

#include "tasks/ExceptionList.h"
#include "tasks/ItemIcons.h"
#include "tasks/TaskList.h"

#include <algorithm>

namespace taskwarden {

namespace {

constexpr int kIconUnits = 32;
constexpr std::u16string_view kContactsProgram = u"\\Windows\\poutlook.exe";

// The contact store's program shows one window per part; each gets that part's icon.
std::u16string IconName(const TaskRecord& task) {
    if (task.modulePath == kContactsProgram) {
        if (task.title == u"Contacts")
            return u"Contact";
        if (task.title == u"Calendar" || task.title == u"Tasks")
            return task.title;
    }
    return task.modulePath;
}

} // namespace

void LoadTaskItems(std::vector<GridItem>& items, const TaskSkin& skin, ce::HWND self, ce::HDC screen) {
    const int size = skin.S(kIconUnits);
    for (const TaskRecord& task : EnumerateTasks(self)) {
        GridItem item;
        item.name = task.title;
        item.target = task.modulePath;
        item.kind = ItemKind::RunningTask;
        item.window = task.window;
        item.icon = IconImage(ResolveItemIcon(IconName(task), ShellIcon::Large), size, size, screen);
        items.push_back(std::move(item));
    }
    const ExceptionList exceptions = ReadExceptionList(skin.program_folder());
    std::erase_if(items, [&](const GridItem& item) { return HiddenFromTasks(exceptions, item.name); });
}

} // namespace taskwarden
