#pragma once

class QWidget;

namespace glyphwise {

class TwipScale;

namespace CaptionRoom {

// Whether every button's and frame's caption among the client's controls lies inside the room
// its style gives it, a frame's caption no higher than the design's line grown with the scale.
[[nodiscard]] bool captionsFit(const QWidget* client, const TwipScale& scale);

} // namespace CaptionRoom

} // namespace glyphwise
