/*
 * Passes the application's phone calls on to the PhoneService of the current device. No state is
 * kept and no argument is checked here; results and error codes come back unchanged from the
 * service.
 */
#include "platform/services/phone/Phone.h"

#include "platform/services/phone/PhoneService.h"

namespace ce {

namespace {
// Looked up anew for each call, so a call reaches the device that is current when it is made.
PhoneService& Service() {
    return CurrentDevice().service<PhoneService>();
}
} // namespace

// The calling process's id is added here because the application does not pass it. The instance
// handle and the application's name are not used.
LONG phoneInitializeEx(HPHONEAPP* phoneApp, HINSTANCE, PHONECALLBACK callback, LPCWSTR, DWORD* numDevs,
                       DWORD* apiVersion, PHONEINITIALIZEEXPARAMS* params) {
    return Service().Initialize(CurrentProcess().id(), phoneApp, std::move(callback), numDevs, apiVersion,
                                params);
}

LONG phoneShutdown(HPHONEAPP phoneApp) {
    return Service().ShutdownApp(phoneApp);
}

LONG phoneNegotiateAPIVersion(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiLowVersion, DWORD apiHighVersion,
                              DWORD* apiVersion, PHONEEXTENSIONID* extensionId) {
    return Service().NegotiateApiVersion(phoneApp, deviceId, apiLowVersion, apiHighVersion, apiVersion,
                                         extensionId);
}

LONG phoneGetDevCaps(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
                     PHONECAPS* phoneCaps) {
    return Service().GetDevCaps(phoneApp, deviceId, apiVersion, extVersion, phoneCaps);
}

// The callback instance is dropped: the service's Open has no parameter for it.
LONG phoneOpen(HPHONEAPP phoneApp, DWORD deviceId, HPHONE* phone, DWORD apiVersion, DWORD extVersion,
               DWORD_PTR, DWORD privilege) {
    return Service().Open(phoneApp, deviceId, phone, apiVersion, extVersion, privilege);
}

LONG phoneClose(HPHONE phone) {
    return Service().Close(phone);
}

LONG phoneSetVolume(HPHONE phone, DWORD hookSwitchDevs, DWORD volume) {
    return Service().SetVolume(phone, hookSwitchDevs, volume);
}

LONG phoneGetVolume(HPHONE phone, DWORD hookSwitchDev, DWORD* volume) {
    return Service().GetVolume(phone, hookSwitchDev, volume);
}

} // namespace ce
