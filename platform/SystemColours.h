#pragma once

#include <QColor>

class QLabel;

namespace glyphwise::SystemColours {

// The colour the platform paints a scroll bar's track in.
[[nodiscard]] QColor scrollBar();

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), as the usual readability guidelines reckon it.
[[nodiscard]] double contrastRatio(const QColor& first, const QColor& second);

// The least contrast at which ordinary text reads well.
constexpr double readableContrast = 4.5;

// The text colour nearest to the wanted one that reads on the background:
// the wanted colour itself where its contrast reaches readableContrast,
// otherwise the wanted colour blended with white (on a dark background) or
// black (on a light one) just far enough to reach it.
[[nodiscard]] QColor readableOn(const QColor& wanted, const QColor& background);

// The colour a label is painted in behind its text, as its style (and the style's own polish)
// paints it: the middle of the label, painted once with the text left out.
[[nodiscard]] QColor paintedBehind(QLabel* label);

} // namespace glyphwise::SystemColours
