#pragma once
// What the phone's small programs remember of their starts, so that a test or a script can see how a
// program was opened:
//   HKEY_CURRENT_USER\Software\Travona Emulator\<program>
//     "CommandLine"  REG_SZ     the last start's command line, exactly as given
//     "Starts"       REG_DWORD  how many times it was started

#include "platform/kernel/Types.h"

#include <string>

namespace travona::stock {

inline constexpr const char16_t* kEmulatorRecordRoot = u"Software\\Travona Emulator\\";
inline constexpr const char16_t* kRecordCommandLineValue = u"CommandLine";
inline constexpr const char16_t* kRecordStartsValue = u"Starts";

// The registry key a program's starts are recorded under.
std::u16string StartRecordKey(const std::u16string& program);
void RecordStart(const std::u16string& program, const std::u16string& commandLine);

} // namespace travona::stock
