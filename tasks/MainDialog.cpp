/*
 * Switches one window between four grid views that share the same area, and keeps the button bar
 * and the left soft key's label in step with the view shown. Messages and soft-key commands arrive
 * in OnWndMsg, which leads to ShowView, GoHome, the settings sheet or Close. Layout computes all
 * positions and reloads the images, both at the start and on every relayout. The views and the bar
 * are created in OnInitDialog and destroyed in Close, so the handlers test the pointers before
 * using them.
 */
#include "tasks/MainDialog.h"

#include "tasks/TaskwardenIds.h"

#include "platform/user/CommonControls.h"
#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr int kBarHeight = 58;
constexpr const char16_t* kSettingsLabel = u"Settings";
constexpr const char16_t* kHomeLabel = u"Home";

} // namespace

CMainDialog::CMainDialog(const TaskSkin& skin) : CSkinDialog(skin, IDD_MAIN, nullptr) {
    set_title_bar(TitleBar::Off);
}

CMainDialog::~CMainDialog() = default;

ce::BOOL CMainDialog::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The settings sheet's list and the chooser's list and tree are common controls.
    ce::InitCommonControls();
    m_home = std::make_unique<CIconGridView>(skin(), GridMode::Home, m_strip);
    m_programs = std::make_unique<CIconGridView>(skin(), GridMode::Programs, m_strip);
    m_settings = std::make_unique<CIconGridView>(skin(), GridMode::ControlPanel, m_strip);
    m_tasks = std::make_unique<CIconGridView>(skin(), GridMode::Tasks, m_strip);
    m_bar = std::make_unique<CButtonBar>(skin());
    m_home->Create(u"WCE_ContentView", m_hWnd, IDC_HOME_VIEW, Shown::Yes);
    m_programs->Create(u"WCE_Programs", m_hWnd, IDC_PROGRAMS_VIEW, Shown::No);
    m_settings->Create(u"WCE_Settings", m_hWnd, IDC_SETTINGS_VIEW, Shown::No);
    m_tasks->Create(u"WCE_Taskwarden", m_hWnd, IDC_TASKS_VIEW, Shown::No);
    m_bar->Create(m_hWnd);
    // The children must exist by now, as Layout moves and lays out each of them without testing
    // the pointers.
    Layout();
    Place();
    CreateSoftKeyBar();
    if (skin().Screen().layout != ScreenLayout::Portrait)
        SetTimer(TIMER_PLACEMENT, TIMER_PLACEMENT_MS);
    // FALSE tells the dialog manager not to set the focus to a default control.
    return ce::FALSE;
}

void CMainDialog::Layout() {
    const ScreenState screen = skin().Screen();
    const LayoutGeometry geometry = GeometryOf(screen.layout, skin().scale());
    // The strip depends on the screen layout, and the views were constructed with it, so the new
    // image is loaded before they are laid out.
    m_strip.FreeBitmap();
    skin().LoadImage(Pack::General, geometry.stripImage, m_strip);
    const ce::RECT& r = geometry.window;
    const int width = r.right - r.left;
    // With a window bottom of 640, a top band of 50 and a bar of 58, barTop is 640 - 100 - 58 =
    // 482: the views cover 0 to 482 and the bar 482 to 540. The geometry has already been given
    // the scale, so only the bar height is scaled here.
    const int barTop = r.bottom - 2 * geometry.topBand - skin().S(kBarHeight);
    for (CIconGridView* view : {m_home.get(), m_programs.get(), m_settings.get(), m_tasks.get()}) {
        // Moves without repainting; OnRelayout invalidates everything once all the pieces are in
        // place.
        view->MoveWindow(r.left, 0, width, barTop, ce::FALSE);
        view->Layout();
    }
    m_bar->MoveWindow(r.left, barTop, width, skin().S(kBarHeight), ce::FALSE);
    m_bar->ComputeGeometry();
    m_bar->LoadImages(WithBackground::Yes);
}

void CMainDialog::OnRelayout() {
    Layout();
    Place();
    Invalidate(ce::FALSE);
    for (CIconGridView* view : {m_home.get(), m_programs.get(), m_settings.get(), m_tasks.get()})
        view->Invalidate(ce::FALSE);
    m_bar->Invalidate(ce::FALSE);
}

CIconGridView* CMainDialog::VisibleView() {
    for (CIconGridView* view : {m_home.get(), m_programs.get(), m_settings.get(), m_tasks.get()})
        if (view->IsWindowVisible())
            return view;
    return nullptr;
}

void CMainDialog::ShowView(CIconGridView& target) {
    if (target.IsWindowVisible())
        return;
    // Tasks is loaded anew each time it is opened, because GoHome drops its items. The other views
    // are loaded on first showing and then keep their content.
    if (&target == m_tasks.get()) {
        m_bar->SetButtons(ButtonSet::Tasks);
        m_bar->LoadImages(WithBackground::No);
        m_bar->Invalidate(ce::FALSE);
        target.LoadContent();
    } else if (!target.loaded()) {
        target.LoadContent();
        // Programs was last laid out while it was still empty, so it is laid out again now that it
        // has items.
        if (target.mode() == GridMode::Programs)
            target.Layout();
    }
    // The target is shown before the others are hidden, so the area is never left without a view.
    target.ShowWindow(ce::SW_SHOW);
    target.Invalidate(ce::FALSE);
    for (CIconGridView* view : {m_home.get(), m_programs.get(), m_settings.get(), m_tasks.get()})
        if (view != &target)
            view->ShowWindow(ce::SW_HIDE);
    RelabelSoftKey(IDM_LEFT_SOFTKEY, kHomeLabel);
}

void CMainDialog::GoHome() {
    m_home->ShowWindow(ce::SW_SHOW);
    m_home->Invalidate(ce::FALSE);
    m_programs->ShowWindow(ce::SW_HIDE);
    m_settings->ShowWindow(ce::SW_HIDE);
    // Tasks gives up its items on the way Home, and the bar returns to its Home buttons, undoing
    // what ShowView set for that view.
    m_tasks->DropItems(KeepFirst::No);
    m_bar->SetButtons(ButtonSet::Home);
    m_bar->LoadImages(WithBackground::No);
    m_bar->Invalidate(ce::FALSE);
    m_tasks->ShowWindow(ce::SW_HIDE);
    RelabelSoftKey(IDM_LEFT_SOFTKEY, kSettingsLabel);
}

void CMainDialog::OpenSettings() {
    // The previous sheet goes before the new one is made; the new one lives until the next opening.
    m_sheet.reset();
    m_sheet = std::make_unique<CMyPropertySheet>(skin(), this);
    m_sheet->DoModal();
}

void CMainDialog::Close() {
    // The views go before the strip they were given, and everything is released before the dialog
    // ends. The null pointers left behind make any later message of this window do nothing in the
    // handlers below.
    m_home.reset();
    m_programs.reset();
    m_settings.reset();
    m_tasks.reset();
    m_bar.reset();
    m_sheet.reset();
    m_strip.FreeBitmap();
    EndDialog(ce::IDOK);
}

bool CMainDialog::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case MSG_RELOAD_HOME:
        if (m_home)
            m_home->ReloadHome();
        result = 0;
        return true;
    case MSG_SHOW_PROGRAMS:
        if (m_programs)
            ShowView(*m_programs);
        result = 0;
        return true;
    case MSG_SHOW_SETTINGS:
        if (m_settings)
            ShowView(*m_settings);
        result = 0;
        return true;
    case MSG_SHOW_TASKS:
        if (m_tasks)
            ShowView(*m_tasks);
        result = 0;
        return true;
    case MSG_TASKS_CLOSED:
        if (m_tasks) {
            // One message serves both cases: wParam tells whether the first item stays or all of
            // them go.
            m_tasks->DropItems(wParam == kClosedAllButFirst ? KeepFirst::Yes : KeepFirst::No);
            m_tasks->Invalidate(ce::FALSE);
        }
        result = 0;
        return true;
    case ce::WM_COMMAND:
        // The low 16 bits of wParam hold the command's id; the high ones carry a notification code
        // and are masked off.
        switch (wParam & 0xFFFF) {
        case IDM_LEFT_SOFTKEY:
            // Whether Home is visible decides what the left key does, so no separate state has to
            // be kept in step with the views.
            if (m_home && m_home->IsWindowVisible())
                OpenSettings();
            else if (m_home)
                GoHome();
            result = 0;
            return true;
        case IDM_RIGHT_SOFTKEY:
            Close();
            result = 0;
            return true;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
}

} // namespace taskwarden
