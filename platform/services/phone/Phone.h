#pragma once
// The telephony phone service: the phone devices (handset, speaker, headset) and their volumes.
// The phone has one phone device, "Cellular Phone".

#include "platform/services/telephony/Tapi.h"

namespace ce {

struct PhoneAppTag;
struct PhoneDeviceTag;
using HPHONEAPP = Handle<PhoneAppTag>;
using HPHONE = Handle<PhoneDeviceTag>;

// Errors, as negative numbers in a LONG.
inline constexpr LONG PHONEERR_BADDEVICEID = static_cast<LONG>(0x90000002u);
inline constexpr LONG PHONEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x90000003u);
inline constexpr LONG PHONEERR_INCOMPATIBLEEXTVERSION = static_cast<LONG>(0x90000004u);
inline constexpr LONG PHONEERR_INUSE = static_cast<LONG>(0x90000006u);
inline constexpr LONG PHONEERR_INVALAPPHANDLE = static_cast<LONG>(0x90000007u);
inline constexpr LONG PHONEERR_INVALHOOKSWITCHDEV = static_cast<LONG>(0x9000000Fu);
inline constexpr LONG PHONEERR_INVALPARAM = static_cast<LONG>(0x90000012u);
inline constexpr LONG PHONEERR_INVALPHONEHANDLE = static_cast<LONG>(0x90000013u);
inline constexpr LONG PHONEERR_INVALPOINTER = static_cast<LONG>(0x90000015u);
inline constexpr LONG PHONEERR_INVALPRIVILEGE = static_cast<LONG>(0x90000016u);
inline constexpr LONG PHONEERR_NOTOWNER = static_cast<LONG>(0x9000001Bu);
inline constexpr LONG PHONEERR_STRUCTURETOOSMALL = static_cast<LONG>(0x90000021u);

// How the service tells the application of events.
inline constexpr DWORD PHONEINITIALIZEEXOPTION_USEHIDDENWINDOW = 1; // through the callback
inline constexpr DWORD PHONEINITIALIZEEXOPTION_USEEVENT = 2;        // an event it signals

inline constexpr DWORD PHONEPRIVILEGE_MONITOR = 1;
inline constexpr DWORD PHONEPRIVILEGE_OWNER = 2;

// Hook-switch devices, as bits: a volume call may name several at once.
inline constexpr DWORD PHONEHOOKSWITCHDEV_HANDSET = 0x1;
inline constexpr DWORD PHONEHOOKSWITCHDEV_SPEAKER = 0x2;
inline constexpr DWORD PHONEHOOKSWITCHDEV_HEADSET = 0x4;

using PHONECALLBACK = TapiCallback;
using PHONEINITIALIZEEXPARAMS = TapiInitializeExParams;
using PHONEEXTENSIONID = TapiExtensionId;

// The fixed part of a phone device's capabilities. The caller hands over a buffer of dwTotalSize
// bytes that starts with this structure; the strings follow it inside the buffer, at the offsets
// given, counted from the start of the structure. When the buffer is too small for them the call
// still succeeds, fills the fixed part and says in dwNeededSize how large a buffer would do.
struct PHONECAPS {
    DWORD dwTotalSize = 0;
    DWORD dwNeededSize = 0;
    DWORD dwUsedSize = 0;
    DWORD dwProviderInfoSize = 0;
    DWORD dwProviderInfoOffset = 0;
    DWORD dwPhoneInfoSize = 0;
    DWORD dwPhoneInfoOffset = 0;
    DWORD dwPermanentPhoneID = 0;
    DWORD dwPhoneNameSize = 0; // bytes, with the terminating zero
    DWORD dwPhoneNameOffset = 0;
    DWORD dwStringFormat = 0;
    DWORD dwPhoneStates = 0;
    DWORD dwHookSwitchDevs = 0;
    DWORD dwHandsetHookSwitchModes = 0;
    DWORD dwSpeakerHookSwitchModes = 0;
    DWORD dwHeadsetHookSwitchModes = 0;
    DWORD dwVolumeFlags = 0; // the hook-switch devices whose volume can be set
    DWORD dwGainFlags = 0;
};

// apiVersion: in, the highest version the application knows (at least 2.0); out, the service's.
LONG phoneInitializeEx(HPHONEAPP* phoneApp, HINSTANCE instance, PHONECALLBACK callback,
                       LPCWSTR friendlyAppName, DWORD* numDevs, DWORD* apiVersion,
                       PHONEINITIALIZEEXPARAMS* params);
LONG phoneShutdown(HPHONEAPP phoneApp);
LONG phoneNegotiateAPIVersion(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiLowVersion, DWORD apiHighVersion,
                              DWORD* apiVersion, PHONEEXTENSIONID* extensionId);
LONG phoneGetDevCaps(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
                     PHONECAPS* phoneCaps);
LONG phoneOpen(HPHONEAPP phoneApp, DWORD deviceId, HPHONE* phone, DWORD apiVersion, DWORD extVersion,
               DWORD_PTR callbackInstance, DWORD privilege);
LONG phoneClose(HPHONE phone);
// Needs owner privilege. Completes before it returns; the answer is its request id.
LONG phoneSetVolume(HPHONE phone, DWORD hookSwitchDevs, DWORD volume);
// One hook-switch device at a time.
LONG phoneGetVolume(HPHONE phone, DWORD hookSwitchDev, DWORD* volume);

} // namespace ce
