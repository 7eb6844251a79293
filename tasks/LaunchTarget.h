#pragma once
// The two ways Taskwarden starts anything: a path with parameters (a folder opens File Explorer on
// it, anything else goes to the shell), and a Control Panel applet through the Control Panel program.
// Neither reports a failure: a target that cannot be started is simply not started.

#include <string>
#include <string_view>

namespace taskwarden {

void LaunchTarget(const std::u16string& target, std::u16string_view parameters);
// `appletTarget` as AppletTarget formats it; a text that names no applet starts nothing.
void LaunchApplet(std::u16string_view appletTarget);

} // namespace taskwarden
