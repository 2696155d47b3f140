#include "WindowPlacement.h"

#include <algorithm>

namespace glyphwise::WindowPlacement {

namespace {

// The start of a span of the given length, as near to wanted as lets it end
// within [first, first + room); first itself where it cannot.
int nearestStart(int wanted, int length, int first, int room)
{
    return std::max(first, std::min(wanted, first + room - length));
}

} // namespace

QRect within(const QRect& designed, const QRect& available)
{
    if (available.isEmpty()) {
        return designed;
    }
    const QPoint topLeft(
        nearestStart(designed.left(), designed.width(), available.left(), available.width()),
        nearestStart(designed.top(), designed.height(), available.top(), available.height()));
    return {topLeft, designed.size()};
}

QRect centred(const QRect& designed, const QMargins& frame, const QRect& available)
{
    QRect framed = designed.marginsAdded(frame);
    framed.moveCenter(available.center());
    return within(framed, available).marginsRemoved(frame);
}

} // namespace glyphwise::WindowPlacement
