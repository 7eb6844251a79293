/*
 * Carries the outcome of a finished weather update from the suite's data files into the registry.
 * RefreshWeatherOnUpdateMessage picks out the one message that matters, finds the suite's folder,
 * has the first city's first day reduced to a condition code and a range, and writes these three
 * values. If the folder yields no summary, the registry keeps what it had.
 */
#include "device/stock/WeatherRefresh.h"

#include "platform/registry/RegistryApi.h"
#include "shared/WeatherContract.h"
#include "weather/CityList.h"
#include "weather/WeatherFileStore.h"

#include <algorithm>
#include <vector>

namespace travona::stock {

namespace {

constexpr const char16_t* kDefaultSuiteFolder = u"\\Program Files\\Travona\\";
constexpr ce::DWORD kMaxFolderUnits = 259;

// The slot that the forecast begins with, as the header's first part index names it.
skyfetch::Slot FirstSlot(std::int32_t firstPartIndex) {
    // The index comes from a data file; a number that matches none of the cases falls to Day.
    switch (static_cast<skyfetch::FirstPart>(firstPartIndex)) {
    case skyfetch::FirstPart::Night:
        return skyfetch::Slot::Night;
    case skyfetch::FirstPart::Morning:
        return skyfetch::Slot::Morning;
    case skyfetch::FirstPart::Evening:
        return skyfetch::Slot::Evening;
    default:
        return skyfetch::Slot::Day;
    }
}

// The bits are stored unchanged, so -5 becomes 0xFFFFFFFB and a reader has to convert back to
// signed.
void SetDword(ce::HKEY key, const char16_t* name, ce::LONG value) {
    const auto bits = static_cast<ce::DWORD>(value);
    ce::RegSetValueEx(key, name, 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&bits), sizeof bits);
}

} // namespace

std::u16string WeatherFolderOfSuite() {
    ce::HKEY key;
    std::u16string folder;
    if (ce::RegOpenKeyEx(ce::HKEY_CURRENT_USER, kLumideskKey, 0, ce::KEY_READ, &key) == ce::ERROR_SUCCESS) {
        std::vector<char16_t> buffer(kMaxFolderUnits + 1);
        ce::DWORD type = 0;
        ce::DWORD size = kMaxFolderUnits * sizeof(char16_t);
        // The text is cut at the first zero or at the end of the returned bytes, so a stored
        // string without a terminator is handled too. One that does not fit the buffer makes the
        // query fail, and the default folder is used.
        if (ce::RegQueryValueEx(key, kPathResValue, nullptr, &type,
                                reinterpret_cast<ce::BYTE*>(buffer.data()), &size) == ce::ERROR_SUCCESS &&
            type == ce::REG_SZ)
            folder.assign(buffer.data(),
                          std::find(buffer.data(), buffer.data() + size / sizeof(char16_t), u'\0'));
        ce::RegCloseKey(key);
    }
    if (folder.empty())
        return kDefaultSuiteFolder;
    if (folder.back() != u'\\')
        folder += u'\\';
    return folder;
}

std::optional<WeatherSummary> ReadWeatherSummary(const std::u16string& suiteFolder) {
    const auto cities = skyfetch::CityList::Read(suiteFolder);
    if (cities.empty())
        return std::nullopt;
    const auto file = skyfetch::WeatherFileStore(suiteFolder).Read(cities.front().cityKey);
    if (!file || file->days.empty())
        return std::nullopt;
    const skyfetch::DayRecord& day = file->days.front();

    const skyfetch::PartSlot* shown = &day.slot(FirstSlot(file->header.firstPartIndex));
    // The slot named by the header may hold no data. The first present slot in storage order then
    // supplies the condition code, and a day with none gives no summary.
    if (!shown->present) {
        const auto it = std::find_if(std::begin(day.slots), std::end(day.slots),
                                     [](const skyfetch::PartSlot& s) { return s.present != 0; });
        if (it == std::end(day.slots))
            return std::nullopt;
        shown = &*it;
    }
    WeatherSummary summary{shown->conditionCode, 0, 0};
    // The first value sets both ends, because starting from 0 would be wrong for a day entirely
    // above or below it. Both values of each present slot count: 3 and 9, then -2 and 6, give -2
    // to 9.
    bool first = true;
    for (const skyfetch::PartSlot& slot : day.slots) {
        if (!slot.present)
            continue;
        for (const auto v : {skyfetch::Value::Pair2First, skyfetch::Value::Pair2Second}) {
            const ce::LONG t = slot.value(v);
            summary.min = first ? t : std::min(summary.min, t);
            summary.max = first ? t : std::max(summary.max, t);
            first = false;
        }
    }
    return summary;
}

void RefreshWeatherOnUpdateMessage(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
    // WPARAM is unsigned, so it is made signed before the comparison with the parameter value.
    if (message != kWeatherUpdateMessage || static_cast<ce::LPARAM>(wParam) != kUpdateEndedParam ||
        lParam != kUpdateEndedParam)
        return;
    // Read before the key is created, so no empty key is left behind when there is nothing to
    // write.
    const auto summary = ReadWeatherSummary(WeatherFolderOfSuite());
    if (!summary)
        return;
    ce::HKEY key;
    if (ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, kLumideskWeatherKey, 0, nullptr,
                           ce::REG_OPTION_NON_VOLATILE, ce::KEY_WRITE, nullptr, &key,
                           nullptr) != ce::ERROR_SUCCESS)
        return;
    SetDword(key, kIdIconValue, summary->idIcon);
    SetDword(key, kMinValue, summary->min);
    SetDword(key, kMaxValue, summary->max);
    ce::RegCloseKey(key);
}

} // namespace travona::stock
