/*
 * Finds one phone device by name and sets its ring volume. Open starts the service, walks the
 * device ids, reads each one's capabilities into a CapsBuffer until a name matches, and opens that
 * device. The search needs the service handle, so m_app is set before it runs. SetRingVolume works
 * only after a successful Open, and the destructor closes the phone before it shuts the service
 * down.
 */
#include "profiles/PhoneSession.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace profilix {

namespace {

constexpr const char16_t* kAppName = u"Phone";
constexpr std::u16string_view kCellularPhoneName = u"Cellular Phone";
constexpr ce::DWORD kApiVersion = ce::TAPI_CURRENT_VERSION;
constexpr ce::DWORD kFirstCapsBytes = 512;
// A phone device's capabilities are a few strings; a service asking for more than this is not believed.
constexpr ce::DWORD kMostCapsBytes = 64 * 1024;
constexpr ce::DWORD kRingHookSwitchDevs = ce::PHONEHOOKSWITCHDEV_SPEAKER | ce::PHONEHOOKSWITCHDEV_HEADSET;

// The capabilities in a buffer of the given size, as the service filled it.
class CapsBuffer {
public:
    explicit CapsBuffer(ce::DWORD bytes) : m_size(bytes), m_storage(std::make_unique<std::byte[]>(bytes)) {
        // The service reads dwTotalSize to learn how much it may fill, so it must be set before
        // the buffer is passed on. The rest of the storage starts as zeros.
        caps()->dwTotalSize = bytes;
    }
    ce::PHONECAPS* caps() { return reinterpret_cast<ce::PHONECAPS*>(m_storage.get()); }
    ce::DWORD size() const { return m_size; }

    // The phone name, when the service placed it wholly inside the buffer.
    std::optional<std::u16string> PhoneName() {
        const ce::PHONECAPS* filled = caps();
        // Added in 64 bits because offset and size come from the service: 0xFFFFFFF0 + 0x20 would
        // wrap to 0x10 in 32 bits and pass the bounds test below.
        const std::uint64_t end = std::uint64_t{filled->dwPhoneNameOffset} + filled->dwPhoneNameSize;
        // An offset inside the fixed structure is refused too, since the strings lie behind it.
        if (filled->dwPhoneNameSize == 0 || filled->dwPhoneNameOffset < sizeof(ce::PHONECAPS) || end > m_size)
            return std::nullopt;
        // The size is in bytes, and an odd last byte is dropped. "Cellular Phone" with its
        // terminator takes 30 bytes, giving 15 characters, which the search for the zero cuts to
        // 14.
        std::u16string name(filled->dwPhoneNameSize / sizeof(char16_t), u'\0');
        std::memcpy(name.data(), m_storage.get() + filled->dwPhoneNameOffset, name.size() * sizeof(char16_t));
        if (const std::size_t zero = name.find(u'\0'); zero != std::u16string::npos)
            name.resize(zero);
        return name;
    }

private:
    ce::DWORD m_size;
    std::unique_ptr<std::byte[]> m_storage;
};

} // namespace

CPhoneSession::~CPhoneSession() {
    if (m_phone)
        ce::phoneClose(m_phone);
    if (m_app)
        ce::phoneShutdown(m_app);
}

bool CPhoneSession::Open() {
    ce::DWORD deviceCount = 0;
    ce::DWORD apiVersion = kApiVersion;
    ce::PHONEINITIALIZEEXPARAMS params;
    params.dwOptions = ce::PHONEINITIALIZEEXOPTION_USEEVENT;
    ce::HPHONEAPP app;
    if (ce::phoneInitializeEx(&app, ce::HINSTANCE{}, {}, kAppName, &deviceCount, &apiVersion, &params) != 0)
        return false;
    m_app = app;
    const std::optional<ce::DWORD> device = FindCellularPhone(deviceCount);
    ce::HPHONE phone;
    // The device test must come first, as it keeps an empty optional from being dereferenced.
    if (!device || ce::phoneOpen(m_app, *device, &phone, kApiVersion, 0, 0, ce::PHONEPRIVILEGE_OWNER) != 0) {
        ce::phoneShutdown(m_app);
        // Cleared so that the destructor does not shut the same service handle down a second time.
        m_app = ce::HPHONEAPP{};
        return false;
    }
    m_phone = phone;
    return true;
}

bool CPhoneSession::SetRingVolume(ce::DWORD volume) {
    // The call is asynchronous: a positive result is a request id and a negative one an error.
    // True therefore means the request was accepted, not that the volume has already changed.
    return m_phone && ce::phoneSetVolume(m_phone, kRingHookSwitchDevs, volume) >= 0;
}

std::optional<ce::DWORD> CPhoneSession::FindCellularPhone(ce::DWORD deviceCount) const {
    for (ce::DWORD deviceId = 0; deviceId < deviceCount; ++deviceId) {
        if (IsCellularPhone(deviceId))
            return deviceId;
    }
    return std::nullopt;
}

// A device that fails version negotiation or the capabilities query counts as no match, so the
// search moves on to the next id.
bool CPhoneSession::IsCellularPhone(ce::DWORD deviceId) const {
    ce::DWORD version = 0;
    ce::PHONEEXTENSIONID extension;
    if (ce::phoneNegotiateAPIVersion(m_app, deviceId, kApiVersion, kApiVersion, &version, &extension) != 0)
        return false;
    CapsBuffer buffer(kFirstCapsBytes);
    if (ce::phoneGetDevCaps(m_app, deviceId, kApiVersion, 0, buffer.caps()) != 0)
        return false;
    // The service says how much room the strings need; one larger buffer is asked for, no more.
    if (buffer.caps()->dwNeededSize > buffer.size()) {
        if (buffer.caps()->dwNeededSize > kMostCapsBytes)
            return false;
        // If 700 bytes are needed, the 512-byte buffer is left aside and a fresh one of 700 is
        // filled from the start.
        CapsBuffer larger(buffer.caps()->dwNeededSize);
        if (ce::phoneGetDevCaps(m_app, deviceId, kApiVersion, 0, larger.caps()) != 0)
            return false;
        return larger.PhoneName() == kCellularPhoneName;
    }
    // A missing name is an empty optional, which compares unequal to the wanted name.
    return buffer.PhoneName() == kCellularPhoneName;
}

} // namespace profilix
