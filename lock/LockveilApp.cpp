#include "lock/LockveilApp.h"

#include "lock/MainFrame.h"
#include "support/ProgramFolder.h"
#include "support/ScreenLayout.h"

#include <memory>

namespace lockveil {

namespace {

// The registry key the framework would keep its own settings under; the lock screen stores nothing
// there.
constexpr const char16_t* kFrameworkRegistryKey = u"Local AppWizard-Generated Applications";
constexpr ce::UINT kFrameResource = 128;

} // namespace

bool CLockveilApp::InitInstance() {
    SetRegistryKey(kFrameworkRegistryKey);
    if (!AdmitSingleInstance())
        return false;
    // Skin lengths keep the scale of the screen the program started on, whatever rotations follow.
    const int scale = support::StartupScaleFactor();
    auto frame = std::make_unique<CMainFrame>(support::ProgramFolder(), scale);
    if (!frame->LoadFrame(kFrameResource, ce::WS_OVERLAPPEDWINDOW))
        return false;
    frame->ShowWindow(ce::SW_HIDE);
    frame->SetWindowText(u"");
    frame->UpdateWindow();
    m_mainWindow = std::move(frame);
    return true;
}

} // namespace lockveil
