#include "tasks/Resources.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/CommonControls.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <array>

namespace taskwarden {

namespace {

constexpr ce::DWORD kDialogStyle = ce::WS_POPUP | ce::WS_VISIBLE | ce::WS_CAPTION;

// The item chooser and the folder dialog. Their code moves every control to the layout's place; the
// template's places only give each a start.
constexpr ce::DWORD kChooserChild = ce::WS_CHILD | ce::WS_VISIBLE;
constexpr std::array kItemTypeItems = {
    ce::DialogItemTemplate{ce::WC_STATIC, u"Choose item type:", IDC_TYPE_LABEL, kChooserChild | ce::SS_LEFT, 0, 2, 18, 60, 8},
    ce::DialogItemTemplate{ce::WC_COMBOBOX, u"", IDC_TYPE_COMBO,
                           kChooserChild | ce::WS_TABSTOP | ce::WS_VSCROLL | ce::CBS_DROPDOWNLIST, 0, 62, 16, 76, 60},
    ce::DialogItemTemplate{ce::WC_LISTVIEW, u"", IDC_ITEM_LIST, kChooserChild | ce::WS_TABSTOP | ce::WS_BORDER | ce::LVS_REPORT,
                           0, 1, 30, 137, 110},
    ce::DialogItemTemplate{ce::WC_TREEVIEW, u"", IDC_FOLDER_TREE,
                           kChooserChild | ce::WS_TABSTOP | ce::WS_BORDER | ce::TVS_HASBUTTONS | ce::TVS_HASLINES |
                               ce::TVS_LINESATROOT,
                           0, 1, 30, 137, 110},
};
constexpr std::array kFolderItems = {
    ce::DialogItemTemplate{ce::WC_TREEVIEW, u"", IDC_FOLDER_TREE,
                           kChooserChild | ce::WS_TABSTOP | ce::WS_BORDER | ce::TVS_HASBUTTONS | ce::TVS_HASLINES |
                               ce::TVS_LINESATROOT,
                           0, 1, 16, 137, 120},
};

constexpr std::array kDialogs = {
    ce::DialogTemplate{.id = IDD_MAIN, .caption = u"Taskwarden", .style = kDialogStyle, .cx = 139, .cy = 154},
    ce::DialogTemplate{.id = IDD_SETTINGS_SHEET, .caption = u"KaloOption", .style = kDialogStyle, .cx = 139, .cy = 154},
    ce::DialogTemplate{.id = IDD_ITEM_TYPE, .caption = u"Kalo Option", .style = kDialogStyle, .cx = 139, .cy = 154,
                       .items = kItemTypeItems},
    ce::DialogTemplate{.id = IDD_FOLDER, .caption = u"Kalo Option", .style = kDialogStyle, .cx = 139, .cy = 154,
                       .items = kFolderItems},
    // The skinned message box sizes itself; the hard-button dialog has no controls of its own.
    ce::DialogTemplate{.id = IDD_SKIN_MESSAGE_BOX, .caption = u"", .style = ce::WS_POPUP, .cx = 139, .cy = 60},
    ce::DialogTemplate{.id = IDD_HARD_BUTTON, .caption = u"Kalo Option", .style = kDialogStyle, .cx = 139, .cy = 154},
};

constexpr std::array kMainSoftKeys = {ce::MenuItemTemplate{IDM_LEFT_SOFTKEY, u"Settings"},
                                      ce::MenuItemTemplate{IDM_RIGHT_SOFTKEY, u"Close"}};
constexpr std::array kSheetSoftKeys = {ce::MenuItemTemplate{static_cast<ce::UINT>(ce::IDOK), u"OK"}};
constexpr std::array kHardButtonSoftKeys = {ce::MenuItemTemplate{IDM_HARD_BUTTON_DONE, u"Done"},
                                           ce::MenuItemTemplate{IDM_HARD_BUTTON_CANCEL, u"Cancel"}};
constexpr std::array kMenus = {ce::MenuTemplate{IDR_SOFTKEYS, kMainSoftKeys},
                               ce::MenuTemplate{IDR_SHEET_SOFTKEYS, kSheetSoftKeys},
                               ce::MenuTemplate{IDR_HARD_BUTTON_SOFTKEYS, kHardButtonSoftKeys}};

// The program's own icon: a teal tile with the task manager's stacked windows.
constexpr std::array kIcons = {ce::IconTemplate{IDI_MAIN, 0x00B0B82F, 0x00FFFFFF, u"TW"}};

constexpr ce::ResourceTable kResources{kDialogs, kMenus, kIcons};

} // namespace

const ce::ResourceTable& ProgramResources() { return kResources; }

} // namespace taskwarden
