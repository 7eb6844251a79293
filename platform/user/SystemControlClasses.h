#pragma once
// The control classes every process has from boot: "Button", "Static", "Edit", "ComboBox", the
// combo box's open list and "Dialog". Added to the window state as it is made, before any program runs.

namespace ce {

class WindowState;

void AddSystemControlClasses(WindowState& state);

} // namespace ce
