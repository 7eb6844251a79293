/*
 * Describes the phone device, opens and closes it for applications, and keeps its three volumes.
 * Application registrations and open handles live in m_apps, whose CheckOpen vets the application,
 * device and versions for both GetDevCaps and Open. The volumes belong to the device and not to a
 * handle: what the owner sets, any open handle reads back. All of it is guarded by m_mutex.
 */
#include "platform/services/phone/PhoneService.h"

#include <cstring>
#include <vector>

namespace ce {

namespace {

// Also serves as the mask that tells known device bits from unknown ones in SetVolume.
constexpr DWORD kAllHookSwitchDevs =
    PHONEHOOKSWITCHDEV_HANDSET | PHONEHOOKSWITCHDEV_SPEAKER | PHONEHOOKSWITCHDEV_HEADSET;
constexpr DWORD kPermanentPhoneId = 1;
// The hook-switch modes each device knows: on hook, microphone only, speaker only, both.
constexpr DWORD kAllHookSwitchModes = 0xF;

// Bytes, not characters, with the terminating zero: a text of 3 characters takes (3 + 1) * 2 = 8,
// and an empty one still takes 2.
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

// Fills the caller's buffer in two stages: the fixed part, then the three strings if they all fit.
// It is all or nothing for the strings; when they do not fit, their sizes and offsets stay 0.
LONG PhoneService::GetDevCaps(HPHONEAPP phoneApp, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
                              PHONECAPS* caps) {
    if (!caps)
        return PHONEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    // Any answer other than 0 is an error code and is passed on as it is.
    if (const LONG refused = m_apps.CheckOpen(phoneApp.value, deviceId, apiVersion, extVersion))
        return refused;
    // Read before the structure is overwritten below, and carried over into the new contents. A
    // buffer smaller than the fixed part is refused before anything is written to it.
    const DWORD total = caps->dwTotalSize;
    if (total < sizeof(PHONECAPS))
        return PHONEERR_STRUCTURETOOSMALL;

    const std::u16string name = kPhoneName;
    // Built aside and copied over in one go, so fields not set here reach the caller as 0 and not
    // as whatever the buffer held.
    PHONECAPS fixed;
    fixed.dwTotalSize = total;
    fixed.dwNeededSize = static_cast<DWORD>(sizeof(PHONECAPS)) + StringBytes(m_providerInfo) +
                         StringBytes(m_phoneInfo) + StringBytes(name);
    // Right for the case where the strings are left out; raised at the end once they are in place.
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
    // next is the offset of the first free byte, moved on by each string placed. The fixed part is
    // 18 DWORDs, 72 bytes, so a provider text of 3 characters goes to offset 72 and the phone text
    // starts at 80. The final value equals dwNeededSize, which was checked against the buffer
    // above.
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
    if (const LONG refused = m_apps.CheckOpen(phoneApp.value, deviceId, apiVersion, extVersion))
        return refused;
    // One owner at a time controls the phone device.
    if (privilege == PHONEPRIVILEGE_OWNER) {
        // The search covers the open handles of all applications, so a second owner is refused
        // even when it is the same application. Monitors are not limited.
        for (const auto& [handle, open] : m_apps.opens()) {
            if (open.privilege == PHONEPRIVILEGE_OWNER)
                return PHONEERR_INUSE;
        }
    }
    *phone = HPHONE{m_apps.AddOpen(OpenPhone{phoneApp.value, privilege})};
    return 0;
}

// Closing an owner's handle lets another application open the phone as owner. The volumes stay as
// they were set.
LONG PhoneService::Close(HPHONE phone) {
    std::lock_guard guard(m_mutex);
    if (!m_apps.RemoveOpen(phone.value))
        return PHONEERR_INVALPHONEHANDLE;
    return 0;
}

// One call may set several devices to the same volume: 0x5 sets the handset and the headset and
// leaves the speaker alone. The volume is stored as given.
LONG PhoneService::SetVolume(HPHONE phone, DWORD hookSwitchDevs, DWORD volume) {
    std::lock_guard guard(m_mutex);
    const OpenPhone* open = m_apps.FindOpen(phone.value);
    if (!open)
        return PHONEERR_INVALPHONEHANDLE;
    if (open->privilege != PHONEPRIVILEGE_OWNER)
        return PHONEERR_NOTOWNER;
    // Checked before the first assignment, so a call with one unknown bit, such as 0x9, changes no
    // volume at all.
    if (hookSwitchDevs == 0 || (hookSwitchDevs & ~kAllHookSwitchDevs) != 0)
        return PHONEERR_INVALHOOKSWITCHDEV;
    if (hookSwitchDevs & PHONEHOOKSWITCHDEV_HANDSET)
        m_volumes.handset = volume;
    if (hookSwitchDevs & PHONEHOOKSWITCHDEV_SPEAKER)
        m_volumes.speaker = volume;
    if (hookSwitchDevs & PHONEHOOKSWITCHDEV_HEADSET)
        m_volumes.headset = volume;
    return NextRequestId();
}

// Monitor privilege is enough for reading.
LONG PhoneService::GetVolume(HPHONE phone, DWORD hookSwitchDev, DWORD* volume) {
    if (!volume)
        return PHONEERR_INVALPOINTER;
    std::lock_guard guard(m_mutex);
    if (!m_apps.FindOpen(phone.value))
        return PHONEERR_INVALPHONEHANDLE;
    // Matches whole values, so 0 or a combination such as 0x3 ends in the error: one output cannot
    // hold two volumes.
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

// Reads a volume without an open handle. It has no way to report an error, so any value other than
// the handset or the headset gives the speaker's volume.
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

// GetDevCaps reads this text twice, once to measure and once to copy. The shared mutex keeps it
// from changing in between, which could make the copy longer than the space checked for it.
void PhoneService::set_phone_info(std::u16string info) {
    std::lock_guard guard(m_mutex);
    m_phoneInfo = std::move(info);
}

} // namespace ce
