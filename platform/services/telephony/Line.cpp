/*
 * Forwards the line calls to the current device's LineService and returns its answers unchanged.
 * The application handle from lineInitializeEx goes into lineNegotiateAPIVersion and lineOpen, and
 * the line handle from lineOpen into the calls on that line. No state is kept here, so checks and
 * handle lifetimes are the service's concern.
 */
#include "platform/services/telephony/Line.h"

#include "platform/services/telephony/LineService.h"

namespace ce {

namespace {
// Looked up on each call, because the service belongs to the device the caller runs on.
LineService& Service() {
    return CurrentDevice().service<LineService>();
}
} // namespace

// The process id ties the application to its caller. The instance and the friendly name are not
// passed on.
LONG lineInitializeEx(HLINEAPP* lineApp, HINSTANCE, LINECALLBACK callback, LPCWSTR, DWORD* numDevs,
                      DWORD* apiVersion, LINEINITIALIZEEXPARAMS* params) {
    return Service().Initialize(CurrentProcess().id(), lineApp, std::move(callback), numDevs, apiVersion,
                                params);
}

LONG lineShutdown(HLINEAPP lineApp) {
    return Service().ShutdownApp(lineApp);
}

LONG lineNegotiateAPIVersion(HLINEAPP lineApp, DWORD deviceId, DWORD apiLowVersion, DWORD apiHighVersion,
                             DWORD* apiVersion, LINEEXTENSIONID* extensionId) {
    return Service().NegotiateApiVersion(lineApp, deviceId, apiLowVersion, apiHighVersion, apiVersion,
                                         extensionId);
}

// The call parameters are ignored; everything else goes to the service.
LONG lineOpen(HLINEAPP lineApp, DWORD deviceId, HLINE* line, DWORD apiVersion, DWORD extVersion,
              DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes, const LINECALLPARAMS*) {
    return Service().Open(lineApp, deviceId, line, apiVersion, extVersion, callbackInstance, privileges,
                          mediaModes);
}

LONG lineClose(HLINE line) {
    return Service().Close(line);
}

LONG lineGetEquipmentState(HLINE line, DWORD* equipState, DWORD* radioSupport) {
    return Service().GetEquipmentState(line, equipState, radioSupport);
}

LONG lineSetEquipmentState(HLINE line, DWORD equipState) {
    return Service().SetEquipmentState(line, equipState);
}

LONG lineRegister(HLINE line, DWORD registerMode, LPCWSTR operatorName, DWORD operatorFormat) {
    return Service().Register(line, registerMode, operatorName, operatorFormat);
}

} // namespace ce
