#pragma once
// The phone's Control Panel, "\Windows\ctlpnl.exe". Started with "LIBRARY,INDEX" (a ".cpl" file name
// and an applet index) it loads the library, asks the applet in, opens it (CPL_DBLCLK) and shows a
// window titled with the applet's name until it is closed; then it stops the applet and frees the
// library. Without a command line it lists every applet of "\Windows\*.cpl". A library, applet or
// index that cannot be opened ends it with 1 and no window.

#include "device/stock/SmallProgram.h"

#include <optional>

namespace travona::stock {

struct AppletRequest {
    std::u16string library;
    int index = 0;
};

class ControlPanelProgram final : public SmallProgram {
public:
    using SmallProgram::SmallProgram;

    static int Main(ce::HINSTANCE instance, const std::u16string& commandLine, int showCommand);
    // "LIBRARY,INDEX": the text before the last comma, blanks trimmed, and a decimal index.
    static std::optional<AppletRequest> ParseRequest(const std::u16string& commandLine);
    // The names of every applet the Control Panel offers, in the order it finds them.
    static std::vector<std::u16string> ListApplets();
};

} // namespace travona::stock
