// Console commands that the emulator's other modules contribute: phone conditions, contacts and the
// calendar, the phone's radio and volumes, settings, telephony, the weather line, the network and test windows.

#include "device/console/ConditionCommands.h"
#include "device/console/Console.h"
#include "device/console/ContactCommands.h"
#include "device/console/PhoneCommands.h"
#include "device/console/SettingsCommands.h"
#include "device/console/TelephonyCommands.h"
#include "device/console/WeatherCommands.h"
#include "device/console/WeatherLineCommands.h"
#include "device/console/WindowCommands.h"

namespace travona {

void RegisterExtensionCommands(Console& console) {
    RegisterConditionCommands(console);
    RegisterContactCommands(console);
    RegisterPhoneCommands(console);
    RegisterSettingsCommands(console);
    RegisterTelephonyCommands(console);
    RegisterWeatherLineCommands(console);
    RegisterWeatherCommands(console);
    RegisterWindowCommands(console);
    RegisterChargerStatus(console); // last: it appends to `status`
}

} // namespace travona
