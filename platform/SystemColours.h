#pragma once

#include <QColor>

namespace glyphwise::SystemColours {

// The colour the platform paints a scroll bar's track in.
[[nodiscard]] QColor scrollBar();

} // namespace glyphwise::SystemColours
