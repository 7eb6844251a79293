/*
 * Runs one scheduler pass for the command line and returns its exit code.
 */
#include "scheduler/Main.h"

#include "scheduler/Scheduler.h"

namespace chimecart {

int ProgramMain(ce::HINSTANCE, const std::u16string& commandLine, int) {
    CScheduler scheduler(commandLine);
    return scheduler.Run();
}

} // namespace chimecart
