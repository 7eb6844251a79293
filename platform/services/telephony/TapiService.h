#pragma once
// What the telephony line and phone services do alike, on top of their application table: the
// service's mutex, initialisation, shutdown, version negotiation, closing what an ended program left
// open, and the request ids of calls that complete before they return. Each service adds its
// devices' own calls under the same mutex.

#include "platform/kernel/Device.h"
#include "platform/kernel/Process.h"
#include "platform/services/telephony/TapiAppTable.h"

#include <mutex>

namespace ce {

template <typename Api, typename Open> class TapiService : public DeviceService {
public:
    using AppHandle = typename Api::AppHandle;

    LONG Initialize(DWORD processId, AppHandle* app, typename Api::Callback callback, DWORD* numDevs,
                    DWORD* apiVersion, typename Api::InitParams* params) {
        std::lock_guard guard(m_mutex);
        return m_apps.Initialize(processId, app, std::move(callback), numDevs, apiVersion, params);
    }
    LONG ShutdownApp(AppHandle app) {
        std::lock_guard guard(m_mutex);
        return m_apps.Shutdown(app.value);
    }
    LONG NegotiateApiVersion(AppHandle app, DWORD deviceId, DWORD low, DWORD high, DWORD* apiVersion,
                             typename Api::ExtensionId* extensionId) {
        std::lock_guard guard(m_mutex);
        return m_apps.NegotiateApiVersion(app.value, deviceId, low, high, apiVersion, extensionId);
    }

protected:
    // What a program leaves open when it ends is closed for it.
    explicit TapiService(Device& device) : m_device(device), m_apps(device) {
        m_device.AddProcessExitHook([this](Process& process) {
            std::lock_guard guard(m_mutex);
            m_apps.ForgetProcess(process.id());
        });
    }

    int OpenCount() const {
        std::lock_guard guard(m_mutex);
        return static_cast<int>(m_apps.opens().size());
    }
    // Under the mutex.
    LONG NextRequestId() { return m_nextRequestId++; }

    Device& m_device;
    mutable std::mutex m_mutex;
    TapiAppTable<Api, Open> m_apps;

private:
    LONG m_nextRequestId = 1;
};

} // namespace ce
