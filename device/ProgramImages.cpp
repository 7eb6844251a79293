// The program images a phone can run: the suite's programs and the phone's own, and the resources
// (dialog templates, menus, icons) that a program's image carries.

#include "contactpicture/Main.h"
#include "fingerscroll/Main.h"
#include "device/Phone.h"
#include "device/stock/AppletLibraries.h"
#include "device/stock/LauncherPrograms.h"
#include "device/stock/ScrollPrograms.h"
#include "device/stock/Shell.h"
#include "device/stock/StockPrograms.h"
#include "device/stock/SystemLibraries.h"
#include "device/stock/TestWindowProgram.h"
#include "lock/Main.h"
#include "platform/user/Resources.h"
#include "profiles/Main.h"
#include "scheduler/Main.h"
#include "tasks/Main.h"
#include "tasks/Resources.h"
#include "weather/Main.h"

namespace travona {

// Phone calls this for every device it makes, before any program is started. A name here has to
// agree with the one ImageFileText in Provisioning.cpp writes into the program's file, which is
// the file name without its extension and with its case folded: Taskwarden.exe belongs to
// "taskwarden". A new program therefore needs an entry both here and among the stock programs
// there.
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
    device.RegisterImage(u"taskwarden", taskwarden::ProgramMain);
    // The resources go under the same image name as the program's entry point, so the two names
    // must change together.
    ce::RegisterImageResources(device, u"taskwarden", taskwarden::ProgramResources());
    device.RegisterImage(u"swipedeck", swipedeck::ProgramMain);
}

} // namespace travona
