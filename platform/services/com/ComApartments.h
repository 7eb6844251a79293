#pragma once
// Which device threads have initialised the component system, and how often.

#include "platform/kernel/Device.h"

#include <map>
#include <mutex>

namespace ce {

class ComApartments final : public DeviceService {
  public:
    explicit ComApartments(Device&) {}

    // Returns the thread's count after the change.
    int Enter(DWORD threadId);
    int Leave(DWORD threadId);
    bool IsEntered(DWORD threadId) const;

  private:
    mutable std::mutex m_lock;
    std::map<DWORD, int> m_counts;
};

} // namespace ce
