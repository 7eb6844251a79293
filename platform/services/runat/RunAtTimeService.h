#pragma once
// The registrations of the run-at-time service. They are kept in a file in the device root, so they
// outlive a restart; while the device runs, the service's thread (Serve) starts each program when its
// time comes on the device clock. A registration that fell due while the device was off is fired as
// soon as the service starts, as the phone fires what it missed while it was switched off.

#include "platform/kernel/Device.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ce {

class RunAtTimeService final : public DeviceService {
public:
    struct Registration {
        std::u16string path; // device path of the program
        SYSTEMTIME time;     // local time, whole seconds
    };

    explicit RunAtTimeService(Device& device);

    // Replaces the program's registration; a null time removes it. Saved before it returns.
    bool Register(const std::u16string& path, const SYSTEMTIME* time);
    std::vector<Registration> Pending() const; // soonest first

    // The body of the device thread that fires registrations; returns only when the device ends (at
    // once when another thread already serves).
    DWORD Serve();

    // The file beside the registry in a device root, and what it holds, for tools that look at a
    // root without booting it.
    static std::filesystem::path FileOf(const std::filesystem::path& deviceRoot);
    static std::vector<Registration> Load(const std::filesystem::path& deviceRoot);

    // "YYYY-MM-DDTHH:MM:SS".
    static std::string FormatTime(const SYSTEMTIME& time);

private:
    void SaveLocked() const;

    Device& m_device;
    std::vector<Registration> m_registrations; // guarded by the device lock
    Thread* m_server = nullptr;                // the thread in Serve, woken when registrations change
    bool m_changed = false;
};

} // namespace ce
