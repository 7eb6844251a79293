#pragma once
// What the telephony line and phone services keep alike: the applications that initialised the
// service, each with its callback or event, and the devices they opened. `Api` names the service's
// types and error codes (LineApi, PhoneApi); `Open` is the service's record of an opened device and
// names the application that opened it in `app`.
//
// The table has no lock of its own: its service calls every member under the service's mutex.

#include "platform/kernel/Device.h"
#include "platform/kernel/KernelObject.h"
#include "platform/services/telephony/Tapi.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ce {

template <typename Api, typename Open> class TapiAppTable {
public:
    using Callback = typename Api::Callback;

    struct App {
        DWORD process_id = 0;
        Callback callback;
        HANDLE event; // with the event option: signalled while events wait to be fetched
    };

    explicit TapiAppTable(Device& device) : m_device(device) {}
    TapiAppTable(const TapiAppTable&) = delete;
    TapiAppTable& operator=(const TapiAppTable&) = delete;

    LONG Initialize(DWORD processId, typename Api::AppHandle* app, Callback callback, DWORD* numDevs,
                    DWORD* apiVersion, typename Api::InitParams* params) {
        if (!app || !numDevs || !apiVersion)
            return Api::kInvalPointer;
        if (*apiVersion < TAPI_CURRENT_VERSION)
            return Api::kIncompatibleApiVersion;
        DWORD options = Api::kUseHiddenWindow;
        if (params) {
            if (params->dwTotalSize < sizeof(typename Api::InitParams))
                return Api::kStructureTooSmall;
            options = params->dwOptions;
        }
        if (options != Api::kUseHiddenWindow && options != Api::kUseEvent)
            return Api::kInvalParam;
        if (options == Api::kUseHiddenWindow && !callback)
            return Api::kInvalPointer;

        App record{processId, std::move(callback), HANDLE{}};
        if (options == Api::kUseEvent) {
            // Manual reset: it stays signalled while events wait to be fetched.
            record.event = m_device.AddHandle(std::make_shared<Event>(true, false));
            params->Handles.hEvent = record.event;
            params->dwUsedSize = sizeof(typename Api::InitParams);
            params->dwNeededSize = sizeof(typename Api::InitParams);
        }
        const std::uint32_t handle = m_nextHandle++;
        m_apps.emplace(handle, std::move(record));
        *app = typename Api::AppHandle{handle};
        *numDevs = Api::kDeviceCount;
        *apiVersion = TAPI_CURRENT_VERSION;
        return 0;
    }

    LONG Shutdown(std::uint32_t app) {
        if (!HasApp(app))
            return Api::kInvalAppHandle;
        Forget(app);
        return 0;
    }

    LONG NegotiateApiVersion(std::uint32_t app, DWORD deviceId, DWORD low, DWORD high, DWORD* apiVersion,
                             typename Api::ExtensionId* extensionId) const {
        if (!apiVersion || !extensionId)
            return Api::kInvalPointer;
        if (!HasApp(app))
            return Api::kInvalAppHandle;
        if (deviceId >= Api::kDeviceCount)
            return Api::kBadDeviceId;
        const DWORD best = std::min(high, TAPI_CURRENT_VERSION);
        if (low > high || best < std::max(low, TAPI_OLDEST_VERSION))
            return Api::kIncompatibleApiVersion;
        *apiVersion = best;
        *extensionId = typename Api::ExtensionId{}; // the devices have no negotiated extensions
        return 0;
    }

    // What refuses an open of `deviceId` by `app` at these versions; 0 when nothing does.
    LONG CheckOpen(std::uint32_t app, DWORD deviceId, DWORD apiVersion, DWORD extVersion) const {
        if (!HasApp(app))
            return Api::kInvalAppHandle;
        if (deviceId >= Api::kDeviceCount)
            return Api::kBadDeviceId;
        if (apiVersion < TAPI_OLDEST_VERSION || apiVersion > TAPI_CURRENT_VERSION)
            return Api::kIncompatibleApiVersion;
        if (extVersion != 0)
            return Api::kIncompatibleExtVersion;
        return 0;
    }

    // Records an opened device; the handle comes from the same series as the applications'.
    std::uint32_t AddOpen(Open open) {
        const std::uint32_t handle = m_nextHandle++;
        m_opens.emplace(handle, std::move(open));
        return handle;
    }
    bool RemoveOpen(std::uint32_t handle) { return m_opens.erase(handle) != 0; }

    // Closes for a program what it left open when it ended.
    void ForgetProcess(DWORD processId) {
        std::vector<std::uint32_t> gone;
        for (const auto& [handle, app] : m_apps)
            if (app.process_id == processId)
                gone.push_back(handle);
        for (std::uint32_t handle : gone)
            Forget(handle);
    }

    bool HasApp(std::uint32_t app) const { return m_apps.count(app) != 0; }
    const App* FindApp(std::uint32_t app) const {
        const auto found = m_apps.find(app);
        return found == m_apps.end() ? nullptr : &found->second;
    }
    const Open* FindOpen(std::uint32_t handle) const {
        const auto found = m_opens.find(handle);
        return found == m_opens.end() ? nullptr : &found->second;
    }
    const std::map<std::uint32_t, Open>& opens() const { return m_opens; }

private:
    // An application's devices close with it, and so does its event.
    void Forget(std::uint32_t app) {
        std::erase_if(m_opens, [app](const auto& entry) { return entry.second.app == app; });
        const auto found = m_apps.find(app);
        if (found == m_apps.end())
            return;
        if (found->second.event)
            m_device.CloseHandle(found->second.event);
        m_apps.erase(found);
    }

    Device& m_device;
    std::map<std::uint32_t, App> m_apps;
    std::map<std::uint32_t, Open> m_opens;
    std::uint32_t m_nextHandle = 0x10;
};

} // namespace ce
