#pragma once

#include <QMargins>
#include <QRect>

namespace glyphwise::WindowPlacement {

// Where a window meant for the designed place opens on a screen of the given
// available area: at the designed place where it fits there, otherwise moved
// as little as it takes to stand wholly inside the area, or at the area's
// top-left corner where the window is larger than the area.
[[nodiscard]] QRect within(const QRect& designed, const QRect& available);

// Where a window with the given frame stands in the middle of the available
// area, frame and all; at the area's top or left edge where it is larger.
[[nodiscard]] QRect centred(const QRect& designed, const QMargins& frame, const QRect& available);

} // namespace glyphwise::WindowPlacement
