#pragma once
// The per-device state of the telephony phone service: its one phone device, the applications that
// use the service and the phone handles they hold.

#include "platform/kernel/Device.h"
#include "platform/services/phone/Phone.h"
#include "platform/services/telephony/TapiService.h"

#include <string>

namespace ce {

// The phone service's names for what the application table keeps.
struct PhoneApi {
    using AppHandle = HPHONEAPP;
    using Callback = PHONECALLBACK;
    using InitParams = PHONEINITIALIZEEXPARAMS;
    using ExtensionId = PHONEEXTENSIONID;
    static constexpr DWORD kDeviceCount = 1;
    static constexpr DWORD kUseHiddenWindow = PHONEINITIALIZEEXOPTION_USEHIDDENWINDOW;
    static constexpr DWORD kUseEvent = PHONEINITIALIZEEXOPTION_USEEVENT;
    static constexpr LONG kInvalPointer = PHONEERR_INVALPOINTER;
    static constexpr LONG kIncompatibleApiVersion = PHONEERR_INCOMPATIBLEAPIVERSION;
    static constexpr LONG kIncompatibleExtVersion = PHONEERR_INCOMPATIBLEEXTVERSION;
    static constexpr LONG kStructureTooSmall = PHONEERR_STRUCTURETOOSMALL;
    static constexpr LONG kInvalParam = PHONEERR_INVALPARAM;
    static constexpr LONG kInvalAppHandle = PHONEERR_INVALAPPHANDLE;
    static constexpr LONG kBadDeviceId = PHONEERR_BADDEVICEID;
};

// A phone device as an application opened it.
struct OpenPhone {
    std::uint32_t app = 0;
    DWORD privilege = 0;
};

class PhoneService final : public TapiService<PhoneApi, OpenPhone> {
public:
    static constexpr const char16_t* kPhoneName = u"Cellular Phone";
    static constexpr DWORD kPhoneCount = PhoneApi::kDeviceCount;
    // The stock ring volume of the phone settings, level 4 of 5 on both channels.
    static constexpr DWORD kStockVolume = 0xCCCCCCCCu;

    explicit PhoneService(Device& device) : TapiService(device) {}

    LONG GetDevCaps(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiVersion, DWORD extVersion, PHONECAPS* caps);
    LONG Open(HPHONEAPP phoneApp, DWORD deviceId, HPHONE* phone, DWORD apiVersion, DWORD extVersion,
              DWORD privilege);
    LONG Close(HPHONE phone);
    LONG SetVolume(HPHONE phone, DWORD hookSwitchDevs, DWORD volume);
    LONG GetVolume(HPHONE phone, DWORD hookSwitchDev, DWORD* volume);

    // The device's own view, for the console and tests.
    DWORD volume(DWORD hookSwitchDev) const;
    // The phone-info text of the capabilities; a long one makes callers ask for a larger buffer.
    void set_phone_info(std::u16string info);
    int open_phone_count() const { return OpenCount(); }

private:
    struct Volumes {
        DWORD handset = kStockVolume;
        DWORD speaker = kStockVolume;
        DWORD headset = kStockVolume;
    };

    Volumes m_volumes;
    std::u16string m_providerInfo = u"Cellular telephony provider";
    std::u16string m_phoneInfo;
};

} // namespace ce
