// The console's command groups, one file each, by what they command. The order here is the order of
// `help` and of the `status` lines.

#include "device/console/ConditionCommands.h"
#include "device/console/Console.h"
#include "device/console/ContactCommands.h"
#include "device/console/DeviceCommands.h"
#include "device/console/ExceptionCommands.h"
#include "device/console/InputCommands.h"
#include "device/console/ItemCommands.h"
#include "device/console/MenuCommands.h"
#include "device/console/NetworkCommands.h"
#include "device/console/PhoneCommands.h"
#include "device/console/ProgramCommands.h"
#include "device/console/RecordCommands.h"
#include "device/console/RunAtTimeCommands.h"
#include "device/console/ScrollCommands.h"
#include "device/console/SettingsCommands.h"
#include "device/console/SpyCommands.h"
#include "device/console/TelephonyCommands.h"
#include "device/console/WeatherLineCommands.h"
#include "device/console/WindowCommands.h"

namespace travona {

void RegisterExtensionCommands(Console& console) {
    RegisterDeviceCommands(console);
    RegisterProgramCommands(console);
    RegisterInputCommands(console);
    RegisterMenuCommands(console);
    RegisterConditionCommands(console);
    RegisterContactCommands(console);
    RegisterPhoneCommands(console);
    RegisterScrollCommands(console);
    RegisterSettingsCommands(console);
    RegisterExceptionCommands(console);
    RegisterTelephonyCommands(console);
    RegisterWeatherLineCommands(console);
    RegisterNetworkCommands(console);
    RegisterRunAtTimeCommands(console);
    RegisterWindowCommands(console);
    RegisterItemCommands(console);
    RegisterSpyCommands(console);
    RegisterRecordCommands(console);
    RegisterChargerStatus(console); // after the conditions: it appends to `status`
    RegisterSoundStatus(console);   // after `ac`, absent until a sound has played
}

} // namespace travona
