/*
 * Holds the program's dialogs, soft-key menus and icon as constant tables and hands them out
 * through one accessor. Arrays of controls go into the dialog templates and arrays of popup items
 * into the sheet's menu; the templates are then gathered into the arrays that make up the resource
 * table. Each array therefore has to be declared before the table that names it. The ids tie the
 * entries to the code that loads a menu or handles a command, so an id changed here must change
 * there too.
 */
#include "tasks/Resources.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/CommonControls.h"
#include "platform/user/StandardControls.h"
#include "platform/user/UserExtras.h"

#include <array>

namespace taskwarden {

namespace {

// WS_VISIBLE in a template shows the dialog once it is created, with no separate call to show it.
constexpr ce::DWORD kDialogStyle = ce::WS_POPUP | ce::WS_VISIBLE | ce::WS_CAPTION;

// The settings sheet's pages and the About dialog. Every control is placed again by the code at the
// layout's rectangles; the template's places only give each a size to start from.
constexpr ce::DWORD kChild = ce::WS_CHILD | ce::WS_VISIBLE;
constexpr ce::DWORD kPush = kChild | ce::WS_TABSTOP | ce::BS_PUSHBUTTON;
// BS_AUTOCHECKBOX flips its own tick on a tap; with the plain check-box style a handler would have
// to do it.
constexpr ce::DWORD kCheck = kChild | ce::WS_TABSTOP | ce::BS_AUTOCHECKBOX;
// ES_AUTOHSCROLL lets a folder path longer than the field be typed; without it, input stops at the
// right edge.
constexpr ce::DWORD kEdit = kChild | ce::WS_TABSTOP | ce::WS_BORDER | ce::ES_AUTOHSCROLL;
constexpr ce::DWORD kLabel = kChild | ce::SS_LEFT;
// LVS_SHOWSELALWAYS keeps the selected row marked while the focus is on one of the buttons beside
// the list. LVS_SHAREIMAGELISTS leaves the image list to its owner; without it the control would
// destroy that list along with itself.
constexpr ce::DWORD kHomeList = kChild | ce::WS_TABSTOP | ce::WS_BORDER | ce::LVS_REPORT | ce::LVS_SINGLESEL |
                                ce::LVS_NOCOLUMNHEADER | ce::LVS_SHOWSELALWAYS | ce::LVS_SHAREIMAGELISTS;

// The last four numbers are x, y, width and height: the buttons share x 84 and step down by 16, at
// 32, 48, 64 and 80. The order of the entries is also the order in which the Tab key visits the
// controls.
constexpr std::array kGeneralItems = {
    ce::DialogItemTemplate{u"Static", u"Manage Home Application:", IDC_HOME_LABEL, kLabel, 0, 2, 20, 130, 10},
    ce::DialogItemTemplate{u"SysListView32", u"", IDC_HOME_LIST, kHomeList, 0, 1, 32, 80, 100},
    ce::DialogItemTemplate{u"Button", u"Add", IDC_ADD, kPush, 0, 84, 32, 50, 14},
    ce::DialogItemTemplate{u"Button", u"Delete", IDC_DELETE, kPush, 0, 84, 48, 50, 14},
    ce::DialogItemTemplate{u"Button", u"Move Up", IDC_MOVE_UP, kPush, 0, 84, 64, 50, 14},
    ce::DialogItemTemplate{u"Button", u"Move Down", IDC_MOVE_DOWN, kPush, 0, 84, 80, 50, 14},
};

// Each label starts 2 units below the field beside it, 22 against 20 and 36 against 34, which
// brings its text nearer to the middle of the 12-unit field.
constexpr std::array kSnapgrabItems = {
    ce::DialogItemTemplate{u"Static", u"Save to:", IDC_SAVE_TO_LABEL, kLabel, 0, 2, 22, 50, 10},
    ce::DialogItemTemplate{u"Edit", u"", IDC_SAVE_FOLDER, kEdit, 0, 52, 20, 64, 12},
    ce::DialogItemTemplate{u"Button", u"....", IDC_BROWSE, kPush, 0, 118, 20, 18, 12},
    ce::DialogItemTemplate{u"Static", u"Name prefix:", IDC_PREFIX_LABEL, kLabel, 0, 2, 36, 50, 10},
    ce::DialogItemTemplate{u"Edit", u"", IDC_NAME_PREFIX, kEdit, 0, 52, 34, 84, 12},
    ce::DialogItemTemplate{u"Button", u"Prompt before beginning", IDC_PROMPT_BEFORE, kCheck, 0, 2, 50, 134, 12},
    ce::DialogItemTemplate{u"Button", u"Prompt when done", IDC_PROMPT_DONE, kCheck, 0, 2, 64, 134, 12},
    ce::DialogItemTemplate{u"Button", u"Assign Screen Capture to Hard Button", IDC_ASSIGN_BUTTON, kPush, 0, 2, 80, 134, 12},
};

// Static text alone, so nothing here takes the focus; the lines are 12 units apart, at 24, 36 and
// 48.
constexpr std::array kAboutItems = {
    ce::DialogItemTemplate{u"Static", u"Taskwarden", IDC_ABOUT_NAME, kLabel, 0, 4, 24, 130, 10},
    ce::DialogItemTemplate{u"Static", u"Version", IDC_ABOUT_VERSION, kLabel, 0, 4, 36, 130, 10},
    ce::DialogItemTemplate{u"Static", u"The task manager and launcher of Travona", IDC_ABOUT_SUITE, kLabel, 0, 4, 48, 130, 10},
};

// The item chooser and the folder dialog. Their code moves every control to the layout's place; the
// template's places only give each a start.
constexpr ce::DWORD kChooserChild = ce::WS_CHILD | ce::WS_VISIBLE;
// The list and the tree have the same place and are both created visible, so they overlap until
// code hides or moves one. The combo box's height of 60 includes its dropped-down list. Unlike the
// home list, this one lacks LVS_SINGLESEL, so several items can be selected together.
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
// The tree has the same id as the one in the item chooser. That causes no clash, because a control
// is looked up within its own dialog.
constexpr std::array kFolderItems = {
    ce::DialogItemTemplate{ce::WC_TREEVIEW, u"", IDC_FOLDER_TREE,
                           kChooserChild | ce::WS_TABSTOP | ce::WS_BORDER | ce::TVS_HASBUTTONS | ce::TVS_HASLINES |
                               ce::TVS_LINESATROOT,
                           0, 1, 16, 137, 120},
};

// A field left out of a designated initialiser takes its default, so a template without items
// starts with no controls; those given must keep the order of their declaration. The two pages are
// plain child windows without WS_VISIBLE, as the sheet shows one of them at a time.
constexpr std::array kDialogs = {
    ce::DialogTemplate{.id = IDD_MAIN, .caption = u"Taskwarden", .style = kDialogStyle, .cx = 139, .cy = 154},
    ce::DialogTemplate{.id = IDD_GENERAL_PAGE, .caption = u"General", .style = ce::WS_CHILD, .cx = 139, .cy = 140,
                       .items = kGeneralItems},
    ce::DialogTemplate{.id = IDD_SNAPGRAB_PAGE, .caption = u"Screen Capture", .style = ce::WS_CHILD, .cx = 139, .cy = 140,
                       .items = kSnapgrabItems},
    ce::DialogTemplate{.id = IDD_ABOUT, .caption = u"About Taskwarden", .style = kDialogStyle, .cx = 139, .cy = 154,
                       .items = kAboutItems},
    ce::DialogTemplate{.id = IDD_ITEM_TYPE, .caption = u"Kalo Option", .style = kDialogStyle, .cx = 139, .cy = 154,
                       .items = kItemTypeItems},
    ce::DialogTemplate{.id = IDD_FOLDER, .caption = u"Kalo Option", .style = kDialogStyle, .cx = 139, .cy = 154,
                       .items = kFolderItems},
    // The skinned message box sizes itself; the hard-button dialog has no controls of its own.
    ce::DialogTemplate{.id = IDD_SKIN_MESSAGE_BOX, .caption = u"", .style = ce::WS_POPUP, .cx = 139, .cy = 60},
    ce::DialogTemplate{.id = IDD_HARD_BUTTON, .caption = u"Kalo Option", .style = kDialogStyle, .cx = 139, .cy = 154},
};

// The first entry is the left soft key, the second the right one.
constexpr std::array kMainSoftKeys = {ce::MenuItemTemplate{IDM_LEFT_SOFTKEY, u"Settings"},
                                      ce::MenuItemTemplate{IDM_RIGHT_SOFTKEY, u"Close"}};
// The key sends IDOK, the command on which a dialog closes by default.
constexpr std::array kOkSoftKey = {ce::MenuItemTemplate{static_cast<ce::UINT>(ce::IDOK), u"OK"}};
constexpr std::array kToolsItems = {ce::PopupItemTemplate{IDM_SAVE_AND_EXIT, u"Save And Exit"},
                                    ce::PopupItemTemplate{0, u"", ce::MF_SEPARATOR},
                                    ce::PopupItemTemplate{IDM_ABOUT, u"About"}};
// Tools has a popup, so pressing it opens the list instead of sending a command, and the sheet
// handles no IDM_TOOLS. Cancel has none and sends IDM_SHEET_CANCEL at once.
constexpr std::array kSheetMenu = {ce::MenuItemTemplate{IDM_TOOLS, u"Tools", kToolsItems},
                                   ce::MenuItemTemplate{IDM_SHEET_CANCEL, u"Cancel"}};
constexpr std::array kHardButtonSoftKeys = {ce::MenuItemTemplate{IDM_HARD_BUTTON_DONE, u"Done"},
                                           ce::MenuItemTemplate{IDM_HARD_BUTTON_CANCEL, u"Cancel"}};
// A menu bar is asked for by id, as the property sheet does with IDR_SHEET_MENU, so a new one
// needs its entry here.
constexpr std::array kMenus = {ce::MenuTemplate{IDR_SOFTKEYS, kMainSoftKeys}, ce::MenuTemplate{IDR_OK_SOFTKEY, kOkSoftKey},
                               ce::MenuTemplate{IDR_SHEET_MENU, kSheetMenu},
                               ce::MenuTemplate{IDR_HARD_BUTTON_SOFTKEYS, kHardButtonSoftKeys}};

// The program's own icon: a teal tile with the task manager's stacked windows.
constexpr std::array kIcons = {ce::IconTemplate{IDI_MAIN, 0x00B0B82F, 0x00FFFFFF, u"TW"}};

// Built at compile time, so the table is ready even for code run during static initialisation, and
// the reference handed out below stays valid for the whole run.
constexpr ce::ResourceTable kResources{kDialogs, kMenus, kIcons};

} // namespace

const ce::ResourceTable& ProgramResources() { return kResources; }

} // namespace taskwarden
