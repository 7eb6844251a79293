// The program images a phone can run: the suite's programs and the phone's own. Taskwarden and
// Swipedeck join when their folders provide an entry.

#include "contactpicture/Main.h"
#include "device/Phone.h"
#include "device/stock/AppletLibraries.h"
#include "device/stock/LauncherPrograms.h"
#include "device/stock/ScrollPrograms.h"
#include "device/stock/Shell.h"
#include "device/stock/StockPrograms.h"
#include "device/stock/SystemLibraries.h"
#include "device/stock/TestWindowProgram.h"
#include "lock/Main.h"
#include "profiles/Main.h"
#include "scheduler/Main.h"
#include "weather/Main.h"

#if __has_include("tasks/Main.h")
#include "tasks/Main.h"
#endif
// A program's resources (dialog templates, menus, icons) are registered with its image:
// tasks/Resources.h declares `const ce::ResourceTable& taskwarden::ProgramResources()`.
#if __has_include("tasks/Resources.h")
#include "platform/user/Resources.h"
#include "tasks/Resources.h"
#endif
#if __has_include("fingerscroll/Main.h")
#include "fingerscroll/Main.h"
#endif

namespace travona {

void RegisterProgramImages(ce::Device& device) {
    device.RegisterImage(u"shell32", stock::ShellMain);
    stock::RegisterStockPrograms(device);
    stock::RegisterLauncherPrograms(device);
    stock::RegisterScrollPrograms(device);
    stock::RegisterSystemLibraries(device);
    stock::RegisterAppletLibraries(device);
    device.RegisterImage(stock::kTestWindowImage, stock::TestWindowMain);
    device.RegisterImage(u"lockveil", lockveil::ProgramMain);
    device.RegisterImage(u"skyfetch", skyfetch::ProgramMain);
    device.RegisterImage(u"chimecart", chimecart::ProgramMain);
    device.RegisterImage(u"facefetch", facefetch::ProgramMain);
    device.RegisterImage(u"profilix", profilix::ProgramMain);
#if __has_include("tasks/Main.h")
    device.RegisterImage(u"taskwarden", taskwarden::ProgramMain);
#endif
#if __has_include("tasks/Resources.h")
    ce::RegisterImageResources(device, u"taskwarden", taskwarden::ProgramResources());
#endif
#if __has_include("fingerscroll/Main.h")
    device.RegisterImage(u"swipedeck", swipedeck::ProgramMain);
#endif
}

} // namespace travona
