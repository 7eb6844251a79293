// The phone's sound, telephony and Bluetooth services as programs call them.

#include "tests/common/DeviceFixture.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/services/bluetooth/Bluetooth.h"
#include "platform/services/telephony/Line.h"
#include "platform/services/telephony/LineService.h"
#include "platform/services/phone/Phone.h"
#include "platform/services/sound/WaveOut.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Passed wherever the version is not itself under test.
constexpr ce::DWORD kVersion = ce::TAPI_CURRENT_VERSION;

// A bare device with the test's thread attached to it as a program would be.
class PhoneServices : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the folder first, because the device
    // options need its path, then the device, then the scope that attaches the thread. Destruction
    // runs backwards, so the thread is detached before the device goes and the device before its
    // folder.
    PhoneServices() : m_device(Options(m_root.path())), m_scope(m_device) {}

    ce::Device& device() { return m_device; }

    // Starts the phone API and returns the application handle, which the caller passes to
    // phoneShutdown. A caller that wants to see the event handle passes its own params; otherwise
    // a local structure is used.
    ce::HPHONEAPP InitializePhone(ce::PHONEINITIALIZEEXPARAMS* params = nullptr) {
        ce::HPHONEAPP app;
        ce::DWORD count = 0;
        ce::DWORD version = kVersion;
        ce::PHONEINITIALIZEEXPARAMS events;
        // Asking for events through a handle is what allows the empty callback in the call below.
        events.dwOptions = ce::PHONEINITIALIZEEXOPTION_USEEVENT;
        EXPECT_EQ(ce::phoneInitializeEx(&app, ce::HINSTANCE{}, {}, u"Test", &count, &version,
                                        params ? params : &events),
                  0);
        // There is one phone device, so 0 is its only valid ID and tests use 1 as a bad one.
        EXPECT_EQ(count, 1u);
        return app;
    }
    ce::HLINE OpenLine(ce::HLINEAPP& app) {
        ce::DWORD count = 0;
        ce::DWORD version = kVersion;
        ce::LINEINITIALIZEEXPARAMS params;
        params.dwOptions = ce::LINEINITIALIZEEXOPTION_USEEVENT;
        EXPECT_EQ(ce::lineInitializeEx(&app, ce::HINSTANCE{}, {}, u"Test", &count, &version, &params), 0);
        ce::HLINE line;
        EXPECT_EQ(ce::lineOpen(app, 0, &line, kVersion, 0, 0, ce::LINECALLPRIVILEGE_MONITOR, 0, nullptr), 0);
        return line;
    }

private:
    // Static because the constructor calls it while m_device does not exist yet.
    static ce::Device::Options Options(const std::filesystem::path& root) {
        ce::Device::Options options;
        options.root = root;
        options.clock = ce::ClockMode::Manual;
        return options;
    }

    // Keep these members in this order, since the constructor and the destruction order depend on
    // it.
    travona::testing::TempRoot m_root;
    ce::Device m_device;
    ce::Device::HostScope m_scope;
};

// Capabilities in a buffer of the given size.
class Caps {
public:
    // The buffer starts zeroed and may be smaller than PHONECAPS itself. dwTotalSize tells the
    // service how many bytes it may fill, so it must be set before the call.
    explicit Caps(ce::DWORD bytes) : m_storage(std::make_unique<std::byte[]>(bytes)) {
        get()->dwTotalSize = bytes;
    }
    ce::PHONECAPS* get() { return reinterpret_cast<ce::PHONECAPS*>(m_storage.get()); }
    // The name lies behind the fixed part, at an offset counted in bytes from the start of the
    // buffer. Its size is in bytes too, hence the division, and it includes the terminating null.
    // A size of zero gives an empty string.
    std::u16string Name() {
        std::u16string name(get()->dwPhoneNameSize / sizeof(char16_t), u'\0');
        std::memcpy(name.data(), m_storage.get() + get()->dwPhoneNameOffset, get()->dwPhoneNameSize);
        return name;
    }

private:
    std::unique_ptr<std::byte[]> m_storage;
};

TEST_F(PhoneServices, CapabilitiesSayWhenTheyNeedALargerBuffer) {
    const ce::HPHONEAPP app = InitializePhone();
    // Four bytes short of the fixed part, which is an error, whereas a buffer that only lacks room
    // for the name is not.
    Caps tooSmall(sizeof(ce::PHONECAPS) - 4);
    EXPECT_EQ(ce::phoneGetDevCaps(app, 0, kVersion, 0, tooSmall.get()), ce::PHONEERR_STRUCTURETOOSMALL);

    // This is the usual pair of calls: the first, with just the fixed part, succeeds without the
    // name and reports the size needed, and the second passes a buffer of that size.
    Caps fixedOnly(sizeof(ce::PHONECAPS));
    ASSERT_EQ(ce::phoneGetDevCaps(app, 0, kVersion, 0, fixedOnly.get()), 0);
    const ce::DWORD needed = fixedOnly.get()->dwNeededSize;
    EXPECT_GT(needed, sizeof(ce::PHONECAPS));
    EXPECT_EQ(fixedOnly.get()->dwUsedSize, sizeof(ce::PHONECAPS));
    EXPECT_EQ(fixedOnly.get()->dwPhoneNameSize, 0u);

    Caps enough(needed);
    ASSERT_EQ(ce::phoneGetDevCaps(app, 0, kVersion, 0, enough.get()), 0);
    EXPECT_EQ(enough.get()->dwUsedSize, needed);
    EXPECT_EQ(enough.get()->dwStringFormat, ce::STRINGFORMAT_UNICODE);
    // The null is appended because the reported name size counts it.
    EXPECT_EQ(enough.Name(), std::u16string(u"Cellular Phone") + u'\0');
    EXPECT_EQ(ce::phoneShutdown(app), 0);
}

TEST_F(PhoneServices, VersionsAndDevicesOutsideWhatThePhoneHasAreRefused) {
    const ce::HPHONEAPP app = InitializePhone();
    ce::DWORD version = 0;
    ce::PHONEEXTENSIONID extension;
    // The range offered spans kVersion, so that is what gets chosen. The next range starts above
    // it and fails.
    EXPECT_EQ(ce::phoneNegotiateAPIVersion(app, 0, 0x10004, 0x30000, &version, &extension), 0);
    EXPECT_EQ(version, kVersion);
    EXPECT_EQ(ce::phoneNegotiateAPIVersion(app, 0, 0x30000, 0x30001, &version, &extension),
              ce::PHONEERR_INCOMPATIBLEAPIVERSION);
    EXPECT_EQ(ce::phoneNegotiateAPIVersion(app, 1, kVersion, kVersion, &version, &extension),
              ce::PHONEERR_BADDEVICEID);
    ce::HPHONE phone;
    EXPECT_EQ(ce::phoneOpen(app, 0, &phone, kVersion, 0, 0, 4), ce::PHONEERR_INVALPRIVILEGE);
    ce::phoneShutdown(app);
    // Shutdown ends the handle, so a call that is otherwise valid is now refused for the handle
    // alone.
    EXPECT_EQ(ce::phoneNegotiateAPIVersion(app, 0, kVersion, kVersion, &version, &extension),
              ce::PHONEERR_INVALAPPHANDLE);
}

TEST_F(PhoneServices, OnlyTheOneOwnerSetsVolumes) {
    const ce::HPHONEAPP app = InitializePhone();
    ce::HPHONE owner;
    ce::HPHONE second;
    ce::HPHONE monitor;
    ASSERT_EQ(ce::phoneOpen(app, 0, &owner, kVersion, 0, 0, ce::PHONEPRIVILEGE_OWNER), 0);
    // Ownership is exclusive, but a monitor may still open the phone beside the owner.
    EXPECT_EQ(ce::phoneOpen(app, 0, &second, kVersion, 0, 0, ce::PHONEPRIVILEGE_OWNER), ce::PHONEERR_INUSE);
    ASSERT_EQ(ce::phoneOpen(app, 0, &monitor, kVersion, 0, 0, ce::PHONEPRIVILEGE_MONITOR), 0);

    EXPECT_EQ(ce::phoneSetVolume(monitor, ce::PHONEHOOKSWITCHDEV_SPEAKER, 1), ce::PHONEERR_NOTOWNER);
    // A positive result is the ID of an asynchronous request, not an error; errors are negative.
    // The new volume can nevertheless be read back at once.
    EXPECT_GT(
        ce::phoneSetVolume(owner, ce::PHONEHOOKSWITCHDEV_SPEAKER | ce::PHONEHOOKSWITCHDEV_HEADSET, 0x1234u),
        0);
    EXPECT_EQ(ce::phoneSetVolume(owner, 0x8, 1), ce::PHONEERR_INVALHOOKSWITCHDEV);

    ce::DWORD volume = 0;
    // Setting accepts several devices combined in one call, while reading takes exactly one. The
    // handset was not in the set call, so it still has the stock volume.
    EXPECT_EQ(ce::phoneGetVolume(monitor, ce::PHONEHOOKSWITCHDEV_HEADSET, &volume), 0);
    EXPECT_EQ(volume, 0x1234u);
    EXPECT_EQ(ce::phoneGetVolume(monitor, ce::PHONEHOOKSWITCHDEV_HANDSET, &volume), 0);
    EXPECT_EQ(volume, 0xCCCCCCCCu);
    EXPECT_EQ(
        ce::phoneGetVolume(monitor, ce::PHONEHOOKSWITCHDEV_SPEAKER | ce::PHONEHOOKSWITCHDEV_HEADSET, &volume),
        ce::PHONEERR_INVALHOOKSWITCHDEV);

    // Closing frees the place of the owner, so the open that was refused above now succeeds. The
    // closed handle itself stays invalid.
    EXPECT_EQ(ce::phoneClose(owner), 0);
    EXPECT_EQ(ce::phoneClose(owner), ce::PHONEERR_INVALPHONEHANDLE);
    EXPECT_EQ(ce::phoneOpen(app, 0, &second, kVersion, 0, 0, ce::PHONEPRIVILEGE_OWNER), 0);
    ce::phoneShutdown(app);
}

TEST_F(PhoneServices, TheEventHandleLivesUntilShutdown) {
    ce::PHONEINITIALIZEEXPARAMS params;
    params.dwOptions = ce::PHONEINITIALIZEEXOPTION_USEEVENT;
    const ce::HPHONEAPP app = InitializePhone(&params);
    ASSERT_TRUE(params.Handles.hEvent);
    // A timeout, unlike a failure, shows that the handle is valid and simply has no event waiting.
    EXPECT_EQ(ce::WaitForSingleObject(params.Handles.hEvent, 0), ce::WAIT_TIMEOUT);

    ce::phoneShutdown(app);
    // The handle belongs to the phone service, which closes it on shutdown, so programs must not
    // wait on it afterwards.
    EXPECT_EQ(ce::WaitForSingleObject(params.Handles.hEvent, 0), ce::WAIT_FAILED);
}

TEST_F(PhoneServices, InitializingNeedsVersionTwoAndAWayToHearEvents) {
    ce::HPHONEAPP app;
    ce::DWORD count = 0;
    ce::DWORD version = 0x10004;
    EXPECT_EQ(ce::phoneInitializeEx(&app, ce::HINSTANCE{}, {}, u"Old", &count, &version, nullptr),
              ce::PHONEERR_INCOMPATIBLEAPIVERSION);
    // Restored so that the missing callback is the only thing wrong with the next call.
    version = kVersion;
    // Without parameters events come through the callback, which then must be there.
    EXPECT_EQ(ce::phoneInitializeEx(&app, ce::HINSTANCE{}, {}, u"Deaf", &count, &version, nullptr),
              ce::PHONEERR_INVALPOINTER);
}

struct RadioCase {
    const char* name;
    ce::LineService::Radio radio;
    ce::DWORD state;
    ce::DWORD support;
};

// WithParamInterface adds the parameter without bringing in a second Test base beside the one from
// PhoneServices.
class LineRadio : public PhoneServices, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(LineRadio, EquipmentStateFollowsTheRadio) {
    // Set before the line is opened, so the line sees this radio from the start.
    device().service<ce::LineService>().set_radio(GetParam().radio);
    ce::HLINEAPP app;
    const ce::HLINE line = OpenLine(app);
    ce::DWORD state = 0;
    ce::DWORD support = 0;
    EXPECT_EQ(ce::lineGetEquipmentState(line, &state, &support), 0);
    EXPECT_EQ(state, GetParam().state);
    EXPECT_EQ(support, GetParam().support);
    EXPECT_EQ(ce::lineClose(line), 0);
    EXPECT_EQ(ce::lineShutdown(app), 0);
}

// Off and Absent both report state 1, so only the support value tells a switched-off radio from a
// missing one.
INSTANTIATE_TEST_SUITE_P(
    Radios, LineRadio,
    ::testing::Values(RadioCase{"On", ce::LineService::Radio::On, 5, ce::LINERADIOSUPPORT_ON},
                      RadioCase{"Off", ce::LineService::Radio::Off, 1, ce::LINERADIOSUPPORT_ON},
                      RadioCase{"Absent", ce::LineService::Radio::Absent, 1, ce::LINERADIOSUPPORT_OFF}),
    [](const ::testing::TestParamInfo<RadioCase>& info) { return std::string(info.param.name); });

TEST_F(PhoneServices, TheRadioSwitchesAndRegistersOnlyWhenItIsThere) {
    ce::HLINEAPP app;
    const ce::HLINE line = OpenLine(app);
    auto& service = device().service<ce::LineService>();
    // As with the phone calls, a positive result is a request ID, and the service shows the new
    // state straight away.
    EXPECT_GT(ce::lineSetEquipmentState(line, ce::LINEEQUIPSTATE_MINIMUM), 0);
    EXPECT_EQ(service.equipment_state(), ce::LINEEQUIPSTATE_MINIMUM);
    EXPECT_EQ(ce::lineSetEquipmentState(line, 6), ce::LINEERR_INVALPARAM);
    // Manual registration is refused here, with no operator named, while automatic registration
    // needs none.
    EXPECT_EQ(ce::lineRegister(line, ce::LINEREGMODE_MANUAL, nullptr, ce::LINEOPFORMAT_NONE),
              ce::LINEERR_INVALPARAM);
    EXPECT_GT(ce::lineRegister(line, ce::LINEREGMODE_AUTOMATIC, nullptr, ce::LINEOPFORMAT_NONE), 0);
    EXPECT_EQ(service.register_mode(), ce::LINEREGMODE_AUTOMATIC);

    // The radio disappears while the line is still open. Requests that worked a moment ago now
    // fail, and the service reports no equipment state at all.
    service.set_radio(ce::LineService::Radio::Absent);
    EXPECT_EQ(ce::lineSetEquipmentState(line, ce::LINEEQUIPSTATE_FULL), ce::LINEERR_OPERATIONUNAVAIL);
    EXPECT_EQ(ce::lineRegister(line, ce::LINEREGMODE_AUTOMATIC, nullptr, ce::LINEOPFORMAT_NONE),
              ce::LINEERR_OPERATIONUNAVAIL);
    EXPECT_FALSE(service.equipment_state());
    ce::lineShutdown(app);
    // The line was never closed by itself, so this shows that shutdown closes what the application
    // left open.
    EXPECT_EQ(service.open_line_count(), 0);
}

TEST_F(PhoneServices, AnOwnerOfTheLineNamesItsMediaModes) {
    ce::HLINEAPP app;
    const ce::HLINE monitor = OpenLine(app);
    ce::HLINE owner;
    // The media modes argument is 0, which is fine for a monitor but not for an owner.
    EXPECT_EQ(ce::lineOpen(app, 0, &owner, kVersion, 0, 0, ce::LINECALLPRIVILEGE_OWNER, 0, nullptr),
              ce::LINEERR_INVALMEDIAMODE);
    EXPECT_EQ(ce::lineOpen(app, 1, &owner, kVersion, 0, 0, ce::LINECALLPRIVILEGE_MONITOR, 0, nullptr),
              ce::LINEERR_BADDEVICEID);
    EXPECT_EQ(ce::lineOpen(app, 0, &owner, kVersion, 0, 0, 0x8, 0, nullptr), ce::LINEERR_INVALPRIVSELECT);
    EXPECT_EQ(ce::lineClose(monitor), 0);
    ce::lineShutdown(app);
    EXPECT_EQ(ce::lineClose(monitor), ce::LINEERR_INVALLINEHANDLE);
}

TEST_F(PhoneServices, TheDefaultWaveDeviceKeepsItsVolume) {
    ce::DWORD volume = 0;
    // An empty handle stands for the default device, so no wave device has to be opened first.
    EXPECT_EQ(ce::waveOutGetVolume(ce::HWAVEOUT{}, &volume), ce::MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xCCCCCCCCu);
    // The low word is the left channel and the high word the right, so this sets full left and
    // silent right. Reading it back shows that both halves are stored separately.
    EXPECT_EQ(ce::waveOutSetVolume(ce::HWAVEOUT{}, 0x0000FFFFu), ce::MMSYSERR_NOERROR);
    EXPECT_EQ(ce::waveOutGetVolume(ce::HWAVEOUT{}, &volume), ce::MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x0000FFFFu);
    EXPECT_EQ(ce::waveOutSetVolume(ce::HWAVEOUT{7}, 0), ce::MMSYSERR_INVALHANDLE);
}

TEST_F(PhoneServices, BluetoothTakesOnlyItsThreeModes) {
    // Starts as a number that is no mode, so the check below proves that the call wrote to it.
    ce::DWORD mode = 9;
    EXPECT_EQ(ce::BthGetMode(&mode), 0);
    EXPECT_EQ(mode, ce::BTH_POWER_OFF);
    EXPECT_EQ(ce::BthSetMode(ce::BTH_DISCOVERABLE), 0);
    EXPECT_NE(ce::BthSetMode(3), 0);
    EXPECT_EQ(ce::BthGetMode(&mode), 0);
    // The refused mode must leave the one set before it in place.
    EXPECT_EQ(mode, ce::BTH_DISCOVERABLE);
}

} // namespace
