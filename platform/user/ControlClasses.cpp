// The platform's control classes, known to every process of the device once a program has asked for
// them. Each window of such a class gets its own control object on its first message; the object
// then is the window's procedure, so a program that subclasses the control passes its messages on to
// the object as to any procedure.

#include "platform/user/ButtonControl.h"
#include "platform/user/ComboBoxControl.h"
#include "platform/user/ComboDropDown.h"
#include "platform/user/DialogManager.h"
#include "platform/user/CommonControls.h"
#include "platform/user/EditControl.h"
#include "platform/user/StandardControls.h"
#include "platform/user/StaticControl.h"
#include "platform/user/SystemControlClasses.h"
#include "platform/user/DocumentControls.h"
#include "platform/user/HtmlView.h"
#include "platform/user/InkNote.h"
#include "platform/user/ListView.h"
#include "platform/user/TabControl.h"
#include "platform/user/TreeView.h"
#include "platform/user/WindowLock.h"

#include <memory>

namespace ce {

namespace {

template <class Control> LRESULT CreateControl(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto control = std::make_shared<Control>(hwnd);
    SetWindowLong(hwnd, GWL_WNDPROC,
                  [control](HWND h, UINT m, WPARAM w, LPARAM l) { return control->WindowProc(h, m, w, l); });
    return control->WindowProc(hwnd, message, wParam, lParam);
}

template <class Control> void RegisterControl(LPCWSTR name) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = name;
    wc.lpfnWndProc = CreateControl<Control>;
    WindowLock lock;
    // A second registration finds the class there already, which is what it wanted.
    lock->AddClass(wc, 0);
}

// A class of the system's own, there for every process before any program runs.
template <class Control> void AddSystemControl(WindowState& state, LPCWSTR name) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = name;
    wc.lpfnWndProc = CreateControl<Control>;
    state.AddClass(wc, 0);
}

} // namespace

void AddSystemControlClasses(WindowState& state) {
    AddSystemControl<ButtonControl>(state, WC_BUTTON);
    AddSystemControl<StaticControl>(state, WC_STATIC);
    AddSystemControl<EditControl>(state, WC_EDIT);
    AddSystemControl<ComboBoxControl>(state, WC_COMBOBOX);
    AddSystemControl<ComboDropDown>(state, WC_COMBOLBOX);
    // A static without SS_NOTIFY lets taps through to what lies under it.
    state.FindClass(WC_STATIC, 0)->taps_need_style = SS_NOTIFY;
    // The dialogs' class: the dialog manager's procedure, and room for the dialog's own longs.
    WNDCLASS dialog;
    dialog.lpszClassName = WC_DIALOG;
    dialog.lpfnWndProc = DefDlgProc;
    dialog.cbWndExtra = DLGWINDOWEXTRA + static_cast<int>(sizeof(LONG));
    state.AddClass(dialog, 0);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init || init->dwSize < sizeof(INITCOMMONCONTROLSEX))
        return FALSE;
    if (init->dwICC & ICC_LISTVIEW_CLASSES)
        RegisterControl<ListView>(WC_LISTVIEW);
    if (init->dwICC & ICC_TREEVIEW_CLASSES)
        RegisterControl<TreeView>(WC_TREEVIEW);
    if (init->dwICC & ICC_TAB_CLASSES)
        RegisterControl<TabControl>(WC_TABCONTROL);
    return TRUE;
}

void InitCommonControls() {
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES;
    init.dwICC |= ICC_TAB_CLASSES;
    InitCommonControlsEx(&init);
}

BOOL InitInkX() {
    RegisterControl<InkNote>(WC_INKX);
    return TRUE;
}

BOOL InitHTMLControl(HINSTANCE) {
    RegisterControl<HtmlView>(WC_HTML);
    return TRUE;
}

} // namespace ce
