#include "tasks/Resources.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/UserExtras.h"

#include <array>

namespace taskwarden {

namespace {

constexpr ce::DWORD kDialogStyle = ce::WS_POPUP | ce::WS_VISIBLE | ce::WS_CAPTION;

constexpr std::array kDialogs = {
    ce::DialogTemplate{.id = IDD_MAIN, .caption = u"Taskwarden", .style = kDialogStyle, .cx = 139, .cy = 154},
    ce::DialogTemplate{.id = IDD_SETTINGS_SHEET, .caption = u"KaloOption", .style = kDialogStyle, .cx = 139, .cy = 154},
};

constexpr std::array kMainSoftKeys = {ce::MenuItemTemplate{IDM_LEFT_SOFTKEY, u"Settings"},
                                      ce::MenuItemTemplate{IDM_RIGHT_SOFTKEY, u"Close"}};
constexpr std::array kSheetSoftKeys = {ce::MenuItemTemplate{static_cast<ce::UINT>(ce::IDOK), u"OK"}};
constexpr std::array kMenus = {ce::MenuTemplate{IDR_SOFTKEYS, kMainSoftKeys},
                               ce::MenuTemplate{IDR_SHEET_SOFTKEYS, kSheetSoftKeys}};

// The program's own icon: a teal tile with the task manager's stacked windows.
constexpr std::array kIcons = {ce::IconTemplate{IDI_MAIN, 0x00B0B82F, 0x00FFFFFF, u"TW"}};

constexpr ce::ResourceTable kResources{kDialogs, kMenus, kIcons};

} // namespace

const ce::ResourceTable& ProgramResources() { return kResources; }

} // namespace taskwarden
