#pragma once

#include <QSize>

class QFont;
class QString;
class QStyle;

namespace glyphwise {

class TwipScale;

// Whether the window's captions fit the room their style gives them, worked out from the
// captions, the font, the style's own measures and the controls' rectangles at a scale, without
// a window: a button's caption wrapped at word breaks inside its contents, a frame's caption
// across its width, no higher than the design's line grown with the scale.
namespace CaptionRoom {

[[nodiscard]] bool buttonCaptionFits(const QStyle& style, const QFont& font, const QString& caption,
                                     QSize button);
// A frame draws its caption itself, in its caption band (GroupFrame).
[[nodiscard]] bool frameCaptionFits(const QFont& font, const QString& caption, QSize frame,
                                    double lineRoom);

// Every button's and frame's caption of the design, at the scale and in the font.
[[nodiscard]] bool captionsFit(const QStyle& style, const QFont& font, const TwipScale& scale);

} // namespace CaptionRoom

} // namespace glyphwise
