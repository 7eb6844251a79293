#include "weather/Main.h"

#include "platform/kernel/Kernel.h"
#include "weather/UpdateRun.h"

#include <memory>

namespace skyfetch {

int ProgramMain(ce::HINSTANCE, const std::u16string& commandLine, int) {
    // The process keeps the run, so a connection thread that is still letting go when the main thread
    // returns never finds its watcher gone.
    auto run = std::make_shared<CUpdateRun>(commandLine);
    ce::SetProcessObject(run);
    return run->Run();
}

} // namespace skyfetch
