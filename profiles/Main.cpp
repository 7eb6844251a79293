/*
 * Runs a CProfilix built from the command line and returns its result.
 */
#include "profiles/Main.h"

#include "profiles/Profilix.h"

namespace profilix {

int ProgramMain(ce::HINSTANCE, const std::u16string& commandLine, int) {
    CProfilix program(commandLine);
    return program.Run();
}

} // namespace profilix
