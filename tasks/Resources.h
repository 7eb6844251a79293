#pragma once
// Taskwarden's resources as its image declares them: the main window's and the settings sheet's
// dialog templates, their soft-key menus and the program's icon.

#include "platform/user/Resources.h"

namespace taskwarden {

const ce::ResourceTable& ProgramResources();

} // namespace taskwarden
