/*
 * Subscribes a window to registry changes of the status sources, keeping each handle at its
 * source's index.
 */
#include "lock/StatusNotifications.h"

#include "lock/StatusValues.h"

namespace lockveil {

void StatusNotifications::Register(ce::HWND window) {
    // Drops handles of an earlier registration, which would otherwise be overwritten and stay
    // open.
    Close();
    for (std::size_t i = 0; i < kStatusSources.size(); ++i) {
        const StatusSource& source = kStatusSources[i];
        ce::HREGNOTIFY handle;
        if (ce::RegistryNotifyWindow(source.root, source.key, source.name, window, source.message, 0, nullptr,
                                     &handle) == ce::ERROR_SUCCESS)
            m_handles[i] = handle;
    }
}

void StatusNotifications::Close() {
    for (ce::HREGNOTIFY& handle : m_handles) {
        if (handle)
            ce::RegistryCloseNotification(handle);
        // Cleared so that a repeated Close does not close it twice.
        handle = ce::HREGNOTIFY{};
    }
}

} // namespace lockveil
