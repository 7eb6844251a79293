/*
 * Writes the three values of the weather line under one registry key, in two ways. The command
 * goes through the registry API and overwrites all three, while seeding works on the Registry
 * object and fills only what is missing, so it never undoes a command. Both store a number as the
 * 32 bits of a REG_DWORD.
 */
#include "device/console/WeatherLineCommands.h"

#include "platform/registry/RegistryApi.h"
#include "shared/WeatherContract.h"

#include <cstring>
#include <limits>

namespace travona {

namespace {

struct WeatherValue {
    const char16_t* name;
    ce::LONG value;
};

// The bits are copied unchanged, so -5 is stored as 0xFFFFFFFB and reads as -5 again when cast
// back to a signed number.
ce::RegistryValue Dword(ce::LONG value) {
    const auto bits = static_cast<ce::DWORD>(value);
    ce::RegistryValue result{ce::REG_DWORD, std::vector<ce::BYTE>(sizeof bits)};
    std::memcpy(result.data.data(), &bits, sizeof bits);
    return result;
}

// The range is checked on the wide number before the cast: 2147483648 is refused instead of
// turning negative.
std::optional<ce::LONG> ParseWhole(const std::string& text) {
    const auto number = ParseNumber(text);
    if (!number || *number < std::numeric_limits<ce::LONG>::min() ||
        *number > std::numeric_limits<ce::LONG>::max())
        return std::nullopt;
    return static_cast<ce::LONG>(*number);
}

} // namespace

ConsoleResult WeatherLineCommand(Console& console, const Console::Args& args) {
    // A wrong word count leaves all three empty without touching args, so the one check below
    // covers both a missing word and a bad number.
    const auto icon = args.size() == 4 ? ParseWhole(args[1]) : std::nullopt;
    const auto min = args.size() == 4 ? ParseWhole(args[2]) : std::nullopt;
    const auto max = args.size() == 4 ? ParseWhole(args[3]) : std::nullopt;
    if (!icon || !min || !max)
        return Fail(
            "weather takes the icon id and the minimum and maximum temperature, such as weather 2 12 21.");
    ce::HKEY key;
    if (ce::RegCreateKeyEx(ce::HKEY_CURRENT_USER, kLumideskWeatherKey, 0, nullptr,
                           ce::REG_OPTION_NON_VOLATILE, ce::KEY_WRITE, nullptr, &key,
                           nullptr) != ce::ERROR_SUCCESS)
        return Fail("The weather values cannot be written.");
    bool written = true;
    for (const WeatherValue& entry :
         {WeatherValue{kIdIconValue, *icon}, WeatherValue{kMinValue, *min}, WeatherValue{kMaxValue, *max}}) {
        const auto bits = static_cast<ce::DWORD>(entry.value);
        // The call stands left of the && so that it runs even after an earlier value failed. If
        // the second write fails, the third is still tried and the command reports failure, with
        // the other values possibly changed.
        written =
            ce::RegSetValueEx(key, entry.name, 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&bits),
                              sizeof bits) == ce::ERROR_SUCCESS &&
            written;
    }
    // Closed before the outcome is looked at, so the failure path releases the key as well.
    ce::RegCloseKey(key);
    if (!written)
        return Fail("The weather values cannot be written.");
    return Ok();
}

void SeedWeatherLine(ce::Registry& registry) {
    ce::HKEY key{};
    ce::DWORD disposition = 0;
    if (registry.CreateKey(ce::HKEY_CURRENT_USER, kLumideskWeatherKey, key, disposition) !=
        static_cast<ce::LONG>(ce::ERROR_SUCCESS))
        return;
    for (const WeatherValue& entry :
         {WeatherValue{kIdIconValue, kStockWeatherIcon}, WeatherValue{kMinValue, kStockWeatherMin},
          WeatherValue{kMaxValue, kStockWeatherMax}}) {
        ce::RegistryValue existing;
        // Only "not found" counts as missing; a value that exists or cannot be read for another
        // reason is left alone. A root with a minimum of -3 and no maximum keeps the -3 and gets
        // 21.
        if (registry.QueryValue(key, entry.name, existing) == static_cast<ce::LONG>(ce::ERROR_FILE_NOT_FOUND))
            registry.SetValue(key, entry.name, Dword(entry.value));
    }
    registry.CloseKey(key);
}

void SeedWeatherLine(ce::Device& device) {
    SeedWeatherLine(device.service<ce::Registry>());
}

void RegisterWeatherLineCommands(Console& console) {
    console.Register({"weather", "weather ICON MIN MAX\nThe weather values that the lock screen's weather line shows.",
                      WeatherLineCommand});
}

} // namespace travona
