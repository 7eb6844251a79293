#pragma once
// The run's connection watcher: besides the base behaviour, it tells the main thread, through two
// flags, when the connection is up or has failed.

#include "weather/ConnectionWatcher.h"

#include <atomic>

namespace skyfetch {

class CSkyfetchWatcher final : public CConnectionWatcher {
public:
    CSkyfetchWatcher(std::atomic<bool>& done, std::atomic<bool>& success)
        : m_done(done), m_success(success) {}

    ce::HRESULT OnFailed() override;
    ce::HRESULT OnConnected() override;

private:
    std::atomic<bool>& m_done;
    std::atomic<bool>& m_success;
};

} // namespace skyfetch
