#pragma once
// The left stroke: bring forward the application window used before the current one. Repeated strokes
// alternate between the two most recently used applications.

namespace swipedeck {

void SwitchToPreviousTask();

} // namespace swipedeck
