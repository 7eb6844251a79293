#include "tasks/TaskContent.h"

#include "tasks/ExceptionList.h"
#include "tasks/ItemIcons.h"
#include "tasks/TaskList.h"

#include <algorithm>
#include <map>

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
    // Windows of one program show one icon: it is resolved and scaled once per load and shared. Each
    // load resolves afresh, so a program replaced between two showings shows its new icon.
    std::map<std::u16string, IconImage> icons;
    for (const TaskRecord& task : EnumerateTasks(self)) {
        GridItem item;
        item.name = task.title;
        item.target = task.modulePath;
        item.kind = ItemKind::RunningTask;
        item.window = task.window;
        const std::u16string iconName = IconName(task);
        auto icon = icons.find(iconName);
        if (icon == icons.end())
            icon = icons.emplace(iconName, IconImage(ResolveItemIcon(iconName, ShellIcon::Large), size, size, screen))
                       .first;
        item.icon = icon->second.Share();
        items.push_back(std::move(item));
    }
    const ExceptionList exceptions = ReadExceptionList(skin.program_folder());
    std::erase_if(items, [&](const GridItem& item) { return HiddenFromTasks(exceptions, item.name); });
}

} // namespace taskwarden
