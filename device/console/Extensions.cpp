// Console commands that the emulator's other modules contribute: phone conditions, telephony, the
// network, contacts. Each module's commands appear here as that module lands.

#include "device/console/ConditionCommands.h"
#include "device/console/Console.h"

#include "device/console/ContactCommands.h"
#include "device/console/PhoneCommands.h"
#include "device/console/SettingsCommands.h"
#include "device/console/TelephonyCommands.h"
#include "device/console/WeatherLineCommands.h"

#if __has_include("device/console/WeatherCommands.h")
#include "device/console/WeatherCommands.h"
#endif

namespace travona {

void RegisterExtensionCommands(Console& console) {
    RegisterConditionCommands(console);
    RegisterContactCommands(console);
    RegisterPhoneCommands(console);
    RegisterSettingsCommands(console);
    RegisterTelephonyCommands(console);
    RegisterWeatherLineCommands(console);
#if __has_include("device/console/WeatherCommands.h")
    RegisterWeatherCommands(console);
#endif
}

} // namespace travona
