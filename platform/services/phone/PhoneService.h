#pragma once
// The per-device state of the telephony phone service: its one phone device, the applications that
// use the service and the phone handles they hold.

#include "platform/kernel/Device.h"
#include "platform/services/phone/Phone.h"

#include <map>
#include <mutex>
#include <string>

namespace ce {

class PhoneService final : public DeviceService {
public:
    static constexpr const char16_t* kPhoneName = u"Cellular Phone";
    static constexpr DWORD kPhoneCount = 1;
    // The stock ring volume of the phone settings, level 4 of 5 on both channels.
    static constexpr DWORD kStockVolume = 0xCCCCCCCCu;

    // What a program leaves open when it ends is closed for it.
    explicit PhoneService(Device& device);

    LONG Initialize(DWORD processId, HPHONEAPP* phoneApp, PHONECALLBACK callback, DWORD* numDevs,
                    DWORD* apiVersion, PHONEINITIALIZEEXPARAMS* params);
    LONG ShutdownApp(HPHONEAPP phoneApp);
    LONG NegotiateApiVersion(HPHONEAPP phoneApp, DWORD deviceId, DWORD low, DWORD high, DWORD* apiVersion,
                             PHONEEXTENSIONID* extensionId);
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
    int open_phone_count() const;

private:
    struct App {
        DWORD process_id = 0;
        PHONECALLBACK callback;
        HANDLE event;
    };
    struct OpenPhone {
        std::uint32_t app = 0;
        DWORD privilege = 0;
    };
    struct Volumes {
        DWORD handset = kStockVolume;
        DWORD speaker = kStockVolume;
        DWORD headset = kStockVolume;
    };

    void ForgetProcess(DWORD processId);
    bool ValidApp(HPHONEAPP phoneApp) const { return m_apps.count(phoneApp.value) != 0; }
    void ForgetAppLocked(std::uint32_t app);

    Device& m_device;
    mutable std::mutex m_mutex;
    Volumes m_volumes;
    std::u16string m_providerInfo = u"Cellular telephony provider";
    std::u16string m_phoneInfo;
    std::map<std::uint32_t, App> m_apps;
    std::map<std::uint32_t, OpenPhone> m_phones;
    std::uint32_t m_nextHandle = 0x10;
    LONG m_nextRequestId = 1;
};

} // namespace ce
