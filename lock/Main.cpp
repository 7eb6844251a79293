/*
 * Runs one CLockveilApp until it ends and returns its result.
 */
#include "lock/Main.h"

#include "lock/LockveilApp.h"

namespace lockveil {

int ProgramMain(ce::HINSTANCE, const std::u16string&, int) {
    CLockveilApp app;
    return app.Run();
}

} // namespace lockveil
