// The program images a phone can run: the suite's seven programs (each as soon as its folder
// provides an entry) and the phone's own programs.

#include "device/Phone.h"
#include "device/stock/Shell.h"

#if __has_include("lock/Main.h")
#include "lock/Main.h"
#endif
#if __has_include("tasks/Main.h")
#include "tasks/Main.h"
#endif
#if __has_include("weather/Main.h")
#include "weather/Main.h"
#endif
#if __has_include("scheduler/Main.h")
#include "scheduler/Main.h"
#endif
#if __has_include("contactpicture/Main.h")
#include "contactpicture/Main.h"
#endif
#if __has_include("profiles/Main.h")
#include "profiles/Main.h"
#endif
#if __has_include("fingerscroll/Main.h")
#include "fingerscroll/Main.h"
#endif
#if __has_include("device/stock/StockPrograms.h")
#include "device/stock/StockPrograms.h"
#endif

namespace travona {

void RegisterProgramImages(ce::Device& device) {
    device.RegisterImage(u"shell32", stock::ShellMain);
#if __has_include("lock/Main.h")
    device.RegisterImage(u"lockveil", lockveil::ProgramMain);
#endif
#if __has_include("tasks/Main.h")
    device.RegisterImage(u"taskwarden", taskwarden::ProgramMain);
#endif
#if __has_include("weather/Main.h")
    device.RegisterImage(u"skyfetch", skyfetch::ProgramMain);
#endif
#if __has_include("scheduler/Main.h")
    device.RegisterImage(u"chimecart", chimecart::ProgramMain);
#endif
#if __has_include("contactpicture/Main.h")
    device.RegisterImage(u"facefetch", facefetch::ProgramMain);
#endif
#if __has_include("profiles/Main.h")
    device.RegisterImage(u"profilix", profilix::ProgramMain);
#endif
#if __has_include("fingerscroll/Main.h")
    device.RegisterImage(u"swipedeck", swipedeck::ProgramMain);
#endif
#if __has_include("device/stock/StockPrograms.h")
    stock::RegisterStockPrograms(device);
#endif
}

} // namespace travona
