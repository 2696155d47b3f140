#pragma once

namespace glyphwise {

// Tells the toolkit the program's name, version, desktop entry and icon, so
// that every window, the task bar and the About box show them alike.
void describeApplication();

} // namespace glyphwise
