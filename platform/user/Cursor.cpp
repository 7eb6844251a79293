#include "platform/user/Cursor.h"

#include "platform/kernel/Device.h"

#include <mutex>

namespace ce {

namespace {

// The device's cursor and its changes. Its mutex is a service's own: never taken under the device lock.
class CursorRecord final : public DeviceService {
public:
    explicit CursorRecord(Device&) {}

    HCURSOR Set(HCURSOR cursor) {
        std::lock_guard guard(m_mutex);
        const HCURSOR previous = m_shown;
        m_shown = cursor;
        m_history.push_back(cursor);
        return previous;
    }
    HCURSOR shown() const {
        std::lock_guard guard(m_mutex);
        return m_shown;
    }
    std::vector<HCURSOR> history() const {
        std::lock_guard guard(m_mutex);
        return m_history;
    }

private:
    mutable std::mutex m_mutex;
    HCURSOR m_shown;
    std::vector<HCURSOR> m_history;
};

// System cursors are fixed handles, the same in every process.
constexpr std::uint32_t kSystemCursorBase = 0x7F000000u;

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) {
    if (instance || !IS_INTRESOURCE(name))
        return HCURSOR{};
    const WORD id = RESOURCE_ID(name);
    if (id != kIdcArrow && id != kIdcWait)
        return HCURSOR{};
    return HCURSOR{kSystemCursorBase | id};
}

HCURSOR SetCursor(HCURSOR cursor) { return CurrentDevice().service<CursorRecord>().Set(cursor); }

HCURSOR GetCursor() { return CurrentDevice().service<CursorRecord>().shown(); }

HCURSOR ShownCursor(Device& device) { return device.service<CursorRecord>().shown(); }

std::vector<HCURSOR> CursorHistory(Device& device) { return device.service<CursorRecord>().history(); }

} // namespace ce
