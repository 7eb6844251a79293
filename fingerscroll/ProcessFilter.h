#pragma once
// Which processes' controls get finger scrolling: the "APP" names matched against the processes
// running now. The watcher rebuilds it from a fresh process snapshot at every foreground change, so a
// program started after Swipedeck is filtered like the others. Only the watcher thread touches it.

#include "fingerscroll/SlidewiseConfig.h"

#include <cstddef>
#include <vector>

namespace swipedeck {

class ProcessFilter {
public:
    static constexpr std::size_t kMaxListed = 256;

    explicit ProcessFilter(const SlidewiseConfig& config) : m_config(config) {}

    void Rebuild();
    bool IsEligible(ce::DWORD processId) const;

private:
    const SlidewiseConfig& m_config;
    std::vector<ce::DWORD> m_listed;
};

} // namespace swipedeck
