#pragma once

namespace glyphwise {

// Keeps Qt's accessibility bridge's talk with a screen reader off the
// program's standard error; every other message goes on as before.
void quietAccessibilityBridge();

} // namespace glyphwise
