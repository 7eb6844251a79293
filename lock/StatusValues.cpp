/*
 * Caches status numbers from the registry and the local clock, so that readers get the stored
 * copies until a reread or a clock check replaces them.
 */
#include "lock/StatusValues.h"

#include "platform/kernel/Kernel.h"

namespace lockveil {

int StatusValues::Reread(StatusValue which) {
    const StatusSource& source = kStatusSources[Index(which)];
    m_key.SetPath(source.key, source.root);
    ce::DWORD raw = 0;
    m_key.ReadDword(source.name, raw);
    // The stored bits are taken as signed: 0xFFFFFFFF becomes -1.
    m_values[Index(which)] = static_cast<int>(static_cast<ce::LONG>(raw));
    return m_values[Index(which)];
}

void StatusValues::RefreshAll() {
    for (const StatusSource& source : kStatusSources)
        Reread(source.value);
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    StoreClock(now);
}

ClockChange StatusValues::ClockChanged() {
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    // Compared before StoreClock overwrites the old fields: 10:05 to 10:06 gives Time, 23:59 to
    // 00:00 gives Day.
    const bool sameDay = now.wMonth == m_clock.month && now.wDay == m_clock.day;
    if (sameDay && now.wHour == m_clock.hour && now.wMinute == m_clock.minute)
        return ClockChange::None;
    StoreClock(now);
    return sameDay ? ClockChange::Time : ClockChange::Day;
}

void StatusValues::StoreClock(const ce::SYSTEMTIME& now) {
    m_clock = ClockFields{now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute};
}

} // namespace lockveil
