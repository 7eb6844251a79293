#pragma once
// The Today item's side keeps the update interval and the installation folder under
// HKEY_CURRENT_USER Software\Halvora\Travona\Lumidesk; Chimecart reads them afresh at every start.

#include <cstdint>
#include <string>

namespace chimecart {

struct SchedulerSettings {
    static constexpr std::size_t kMaxFolderUnits = 259;

    std::u16string folder;           // "PathRes"; empty when missing, so the programs are looked for in "\"
    std::uint32_t intervalIndex = 0; // "ValueUpdateAuto"

    static SchedulerSettings Read();
};

// The program's path in the folder, with every doubled backslash made single, so that "PathRes" may
// end in a backslash or not.
std::u16string ProgramPath(const std::u16string& folder, const std::u16string& fileName);

} // namespace chimecart
