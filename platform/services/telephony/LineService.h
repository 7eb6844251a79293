#pragma once
// The per-device state of the telephony line service: the cellular line device with its radio, the
// applications that use the service and the line handles they hold. Calls on the line are the next
// thing this service will carry; an application record already keeps what their events need.

#include "platform/kernel/Device.h"
#include "platform/services/telephony/Line.h"
#include "platform/services/telephony/TapiService.h"

#include <optional>
#include <vector>

namespace ce {

// The line service's names for what the application table keeps.
struct LineApi {
    using AppHandle = HLINEAPP;
    using Callback = LINECALLBACK;
    using InitParams = LINEINITIALIZEEXPARAMS;
    using ExtensionId = LINEEXTENSIONID;
    static constexpr DWORD kDeviceCount = 1;
    static constexpr DWORD kUseHiddenWindow = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW;
    static constexpr DWORD kUseEvent = LINEINITIALIZEEXOPTION_USEEVENT;
    static constexpr LONG kInvalPointer = LINEERR_INVALPOINTER;
    static constexpr LONG kIncompatibleApiVersion = LINEERR_INCOMPATIBLEAPIVERSION;
    static constexpr LONG kIncompatibleExtVersion = LINEERR_INCOMPATIBLEEXTVERSION;
    static constexpr LONG kStructureTooSmall = LINEERR_STRUCTURETOOSMALL;
    static constexpr LONG kInvalParam = LINEERR_INVALPARAM;
    static constexpr LONG kInvalAppHandle = LINEERR_INVALAPPHANDLE;
    static constexpr LONG kBadDeviceId = LINEERR_BADDEVICEID;
};

// A line device as an application opened it.
struct OpenLine {
    std::uint32_t app = 0;
    DWORD device_id = 0;
    DWORD_PTR callback_instance = 0;
    DWORD privileges = 0;
    DWORD media_modes = 0;
};

class LineService final : public TapiService<LineApi, OpenLine> {
public:
    static constexpr DWORD kLineCount = LineApi::kDeviceCount;
    static constexpr DWORD kCellularLine = 0;

    // The phone's radio as the console sets it: missing altogether, or there and off or on.
    enum class Radio { Absent, Off, On };

    explicit LineService(Device& device) : TapiService(device) {}

    LONG Open(HLINEAPP lineApp, DWORD deviceId, HLINE* line, DWORD apiVersion, DWORD extVersion,
              DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes);
    LONG Close(HLINE line);
    LONG GetEquipmentState(HLINE line, DWORD* equipState, DWORD* radioSupport);
    LONG SetEquipmentState(HLINE line, DWORD equipState);
    LONG Register(HLINE line, DWORD registerMode, LPCWSTR operatorName, DWORD operatorFormat);

    // The device's own view, for the console and tests. The equipment state is nothing while the
    // radio is absent.
    std::optional<DWORD> equipment_state() const;
    void set_radio(Radio radio);
    // The registration mode last asked for, 0 before any.
    DWORD register_mode() const;
    int open_line_count() const { return OpenCount(); }

    // Who hears of the calls on a line device: every line opened on it with the monitoring or the
    // owner privilege by an application that takes its events through a callback.
    struct CallListener {
        HLINEAPP app;
        DWORD process_id = 0;
        HLINE line;
        DWORD_PTR callback_instance = 0;
        DWORD privileges = 0;
        LINECALLBACK callback;
    };
    std::vector<CallListener> CallListeners(DWORD deviceId) const;
    bool HasApp(HLINEAPP lineApp) const;

private:
    bool ValidLine(HLINE line) const { return m_apps.FindOpen(line.value) != nullptr; }

    bool m_radioPresent = true;
    DWORD m_equipmentState = LINEEQUIPSTATE_FULL;
    DWORD m_registerMode = 0;
};

} // namespace ce
