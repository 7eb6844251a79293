/*
 * Maps the older initialisation onto LineService::Initialize, with null parameters in place of the
 * extended ones.
 */
#include "platform/services/telephony/LineCalls.h"

#include "platform/services/telephony/LineService.h"

namespace ce {

LONG lineInitialize(HLINEAPP* lineApp, HINSTANCE, LINECALLBACK callback, LPCWSTR, DWORD* numDevs) {
    // Initialize takes the version by pointer, so it needs a variable; the caller never sees what
    // comes back.
    DWORD version = TAPI_CURRENT_VERSION;
    return CurrentDevice().service<LineService>().Initialize(CurrentProcess().id(), lineApp,
                                                             std::move(callback), numDevs, &version, nullptr);
}

} // namespace ce
