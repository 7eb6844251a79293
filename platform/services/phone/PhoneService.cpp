#include "platform/services/phone/PhoneService.h"

#include "platform/kernel/KernelObject.h"

#include <cstring>
#include <vector>

namespace ce {

namespace {

constexpr DWORD kAllHookSwitchDevs =
    PHONEHOOKSWITCHDEV_HANDSET | PHONEHOOKSWITCHDEV_SPEAKER | PHONEHOOKSWITCHDEV_HEADSET;
constexpr DWORD kPermanentPhoneId = 1;
// The hook-switch modes each device knows: on hook, microphone only, speaker only, both.
constexpr DWORD kAllHookSwitchModes = 0xF;

bool SupportedVersion(DWORD version) {
    return version >= TAPI_OLDEST_VERSION && version <= TAPI_CURRENT_VERSION;
}

DWORD StringBytes(const std::u16string& text) {
    return static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
}

// Copies a string with its terminating zero into the caller's buffer behind the fixed part.
void PlaceString(PHONECAPS* caps, const std::u16string& text, DWORD& offset, DWORD& size, DWORD& next) {
    size = StringBytes(text);
    offset = next;
    std::memcpy(reinterpret_cast<unsigned char*>(caps) + offset, text.c_str(), size);
    next += size;
}

} // namespace

PhoneService::PhoneService(Device& device) : m_device(device) {
    m_device.AddProcessExitHook([this](Process& process) { ForgetProcess(process.id()); });
}

void PhoneService::ForgetAppLocked(std::uint32_t app) {
    for (auto it = m_phones.begin(); it != m_phones.end();) {
        if (it->second.app == app)
            it = m_phones.erase(it);
        else
            ++it;
    }
    auto found = m_apps.find(app);
    if (found == m_apps.end())
        return;
    if (found->second.event)
        m_device.CloseHandle(found->second.event);
    m_apps.erase(found);
}

void PhoneService::ForgetProcess(DWORD processId) {
    std::lock_guard guard(m_mutex);
    std::vector<std::uint32_t> gone;
    for (const auto& [handle, app] : m_apps) {
        if (app.process_id == processId)
            gone.push_back(handle);
    }
    for (std::uint32_t handle : gone)
        ForgetAppLocked(handle);
}

LONG PhoneService::Initialize(DWORD processId, HPHONEAPP* phoneApp, PHONECALLBACK callback, DWORD* numDevs,
                              DWORD* apiVersion, PHONEINITIALIZEEXPARAMS* params) {
    if (!phoneApp || !numDevs || !apiVersion)
        return PHONEERR_INVALPOINTER;
    if (*apiVersion < TAPI_CURRENT_VERSION)
        return PHONEERR_INCOMPATIBLEAPIVERSION;
    DWORD options = PHONEINITIALIZEEXOPTION_USEHIDDENWINDOW;
    if (params) {
        if (params->dwTotalSize < sizeof(PHONEINITIALIZEEXPARAMS))
            return PHONEERR_STRUCTURETOOSMALL;
        options = params->dwOptions;
    }
    if (options != PHONEINITIALIZEEXOPTION_USEHIDDENWINDOW && options != PHONEINITIALIZEEXOPTION_USEEVENT)
        return PHONEERR_INVALPARAM;
    if (options == PHONEINITIALIZEEXOPTION_USEHIDDENWINDOW && !callback)
        return PHONEERR_INVALPOINTER;

    std::lock_guard guard(m_mutex);
    App app{processId, std::move(callback), HANDLE{}};
    if (options == PHONEINITIALIZEEXOPTION_USEEVENT) {
        // Manual reset: it stays signalled while events wait to be fetched.
        app.event = m_device.AddHandle(std::make_shared<Event>(true, false));
        params->Handles.hEvent = app.event;
        params->dwUsedSize = sizeof(PHONEINITIALIZEEXPARAMS);
        params->dwNeededSize = sizeof(PHONEINITIALIZEEXPARAMS);
    }
    const std::uint32_t handle = m_nextHandle++;
    m_apps.emplace(handle, std::move(app));
    *phoneApp = HPHONEAPP{handle};
    *numDevs = kPhoneCount;
    *apiVersion = TAPI_CURRENT_VERSION;
    return 0;
}

LONG PhoneService::ShutdownApp(HPHONEAPP phoneApp) {
    std::lock_guard guard(m_mutex);
    if (!ValidApp(phoneApp))
        return PHONEERR_INVALAPPHANDLE;
    ForgetAppLocked(phoneApp.value);
    return 0;
}

LONG PhoneService::NegotiateApiVersion(HPHONEAPP phoneApp, DWORD deviceId, DWORD low, DWORD high,
                                       DWORD* apiVersion, PHONEEXTENSIONID* extensionId) {
    if (!apiVersion || !extensionId)
        return PHONEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    if (!ValidApp(phoneApp))
        return PHONEERR_INVALAPPHANDLE;
    if (deviceId >= kPhoneCount)
        return PHONEERR_BADDEVICEID;
    const DWORD best = std::min(high, TAPI_CURRENT_VERSION);
    if (low > high || best < std::max(low, TAPI_OLDEST_VERSION))
        return PHONEERR_INCOMPATIBLEAPIVERSION;
    *apiVersion = best;
    *extensionId = PHONEEXTENSIONID{}; // the phone device has no provider extensions
    return 0;
}

LONG PhoneService::GetDevCaps(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
                              PHONECAPS* caps) {
    if (!caps)
        return PHONEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    if (!ValidApp(phoneApp))
        return PHONEERR_INVALAPPHANDLE;
    if (deviceId >= kPhoneCount)
        return PHONEERR_BADDEVICEID;
    if (!SupportedVersion(apiVersion))
        return PHONEERR_INCOMPATIBLEAPIVERSION;
    if (extVersion != 0)
        return PHONEERR_INCOMPATIBLEEXTVERSION;
    const DWORD total = caps->dwTotalSize;
    if (total < sizeof(PHONECAPS))
        return PHONEERR_STRUCTURETOOSMALL;

    const std::u16string name = kPhoneName;
    PHONECAPS fixed;
    fixed.dwTotalSize = total;
    fixed.dwNeededSize = static_cast<DWORD>(sizeof(PHONECAPS)) + StringBytes(m_providerInfo) +
                         StringBytes(m_phoneInfo) + StringBytes(name);
    fixed.dwUsedSize = sizeof(PHONECAPS);
    fixed.dwPermanentPhoneID = kPermanentPhoneId;
    fixed.dwStringFormat = STRINGFORMAT_UNICODE;
    fixed.dwHookSwitchDevs = kAllHookSwitchDevs;
    fixed.dwHandsetHookSwitchModes = kAllHookSwitchModes;
    fixed.dwSpeakerHookSwitchModes = kAllHookSwitchModes;
    fixed.dwHeadsetHookSwitchModes = kAllHookSwitchModes;
    fixed.dwVolumeFlags = kAllHookSwitchDevs;
    *caps = fixed;
    if (fixed.dwNeededSize > total)
        return 0; // the caller reads dwNeededSize and asks again with a larger buffer
    DWORD next = sizeof(PHONECAPS);
    PlaceString(caps, m_providerInfo, caps->dwProviderInfoOffset, caps->dwProviderInfoSize, next);
    PlaceString(caps, m_phoneInfo, caps->dwPhoneInfoOffset, caps->dwPhoneInfoSize, next);
    PlaceString(caps, name, caps->dwPhoneNameOffset, caps->dwPhoneNameSize, next);
    caps->dwUsedSize = next;
    return 0;
}

LONG PhoneService::Open(HPHONEAPP phoneApp, DWORD deviceId, HPHONE* phone, DWORD apiVersion, DWORD extVersion,
                        DWORD privilege) {
    if (!phone)
        return PHONEERR_INVALPOINTER;
    if (privilege != PHONEPRIVILEGE_MONITOR && privilege != PHONEPRIVILEGE_OWNER)
        return PHONEERR_INVALPRIVILEGE;
    std::lock_guard guard(m_mutex);
    if (!ValidApp(phoneApp))
        return PHONEERR_INVALAPPHANDLE;
    if (deviceId >= kPhoneCount)
        return PHONEERR_BADDEVICEID;
    if (!SupportedVersion(apiVersion))
        return PHONEERR_INCOMPATIBLEAPIVERSION;
    if (extVersion != 0)
        return PHONEERR_INCOMPATIBLEEXTVERSION;
    // One owner at a time controls the phone device.
    if (privilege == PHONEPRIVILEGE_OWNER) {
        for (const auto& [handle, open] : m_phones) {
            if (open.privilege == PHONEPRIVILEGE_OWNER)
                return PHONEERR_INUSE;
        }
    }
    const std::uint32_t handle = m_nextHandle++;
    m_phones.emplace(handle, OpenPhone{phoneApp.value, privilege});
    *phone = HPHONE{handle};
    return 0;
}

LONG PhoneService::Close(HPHONE phone) {
    std::lock_guard guard(m_mutex);
    if (m_phones.erase(phone.value) == 0)
        return PHONEERR_INVALPHONEHANDLE;
    return 0;
}

LONG PhoneService::SetVolume(HPHONE phone, DWORD hookSwitchDevs, DWORD volume) {
    std::lock_guard guard(m_mutex);
    auto it = m_phones.find(phone.value);
    if (it == m_phones.end())
        return PHONEERR_INVALPHONEHANDLE;
    if (it->second.privilege != PHONEPRIVILEGE_OWNER)
        return PHONEERR_NOTOWNER;
    if (hookSwitchDevs == 0 || (hookSwitchDevs & ~kAllHookSwitchDevs) != 0)
        return PHONEERR_INVALHOOKSWITCHDEV;
    if (hookSwitchDevs & PHONEHOOKSWITCHDEV_HANDSET)
        m_volumes.handset = volume;
    if (hookSwitchDevs & PHONEHOOKSWITCHDEV_SPEAKER)
        m_volumes.speaker = volume;
    if (hookSwitchDevs & PHONEHOOKSWITCHDEV_HEADSET)
        m_volumes.headset = volume;
    return m_nextRequestId++;
}

LONG PhoneService::GetVolume(HPHONE phone, DWORD hookSwitchDev, DWORD* volume) {
    if (!volume)
        return PHONEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    if (m_phones.count(phone.value) == 0)
        return PHONEERR_INVALPHONEHANDLE;
    switch (hookSwitchDev) {
    case PHONEHOOKSWITCHDEV_HANDSET:
        *volume = m_volumes.handset;
        return 0;
    case PHONEHOOKSWITCHDEV_SPEAKER:
        *volume = m_volumes.speaker;
        return 0;
    case PHONEHOOKSWITCHDEV_HEADSET:
        *volume = m_volumes.headset;
        return 0;
    default:
        return PHONEERR_INVALHOOKSWITCHDEV;
    }
}

DWORD PhoneService::volume(DWORD hookSwitchDev) const {
    std::lock_guard guard(m_mutex);
    switch (hookSwitchDev) {
    case PHONEHOOKSWITCHDEV_HANDSET:
        return m_volumes.handset;
    case PHONEHOOKSWITCHDEV_HEADSET:
        return m_volumes.headset;
    default:
        return m_volumes.speaker;
    }
}

void PhoneService::set_phone_info(std::u16string info) {
    std::lock_guard guard(m_mutex);
    m_phoneInfo = std::move(info);
}

int PhoneService::open_phone_count() const {
    std::lock_guard guard(m_mutex);
    return static_cast<int>(m_phones.size());
}

} // namespace ce
