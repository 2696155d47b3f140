/*
 * Divides twips by the scale, then rounds each edge to a multiple of the pixel step, counted from
 * the window's corner and not the client area's. Points, rectangles and snapping share one
 * rounding, so edges that coincide before it still do after. Methods that change a setting return
 * a copy with the others kept.
 */
#include "TwipScale.h"

#include "FormDesign.h"

#include <cmath>

namespace glyphwise {

namespace {

// Beyond four pixels the grid would move the controls visibly off their
// places; such ratios (1.1, 1.2) keep plain rounding.
constexpr int largestStep = 4;

// The fewest pixels that make a whole number of device pixels.
int stepFor(double devicePixelRatio)
{
    // At a ratio of 1.25, steps 1 to 3 give 1.25, 2.5 and 3.75 device pixels; 4 gives 5 and is
    // taken.
    for (int step = 1; step <= largestStep; ++step) {
        const double device = step * devicePixelRatio;
        if (std::abs(device - std::round(device)) < 1e-6) {
            return step;
        }
    }
    return 1;
}

} // namespace

double TwipScale::captionLineRoom() const
{
    return FormDesign::dialogLineHeight * designTwipsPerPixel / twipsPerPixel_;
}

int TwipScale::captionBand() const
{
    // Rounded up so that the line always fits: 14.5 pixels become 15 at step 1, 16 at step 2.
    return int(std::ceil(captionLineRoom() / step_)) * step_;
}

TwipScale TwipScale::onScreen(double devicePixelRatio, QPoint origin) const
{
    TwipScale scale = *this;
    scale.step_ = stepFor(devicePixelRatio);
    scale.origin_ = origin;
    return scale;
}

TwipScale TwipScale::insideControl() const
{
    TwipScale scale = *this;
    // The control's own corner already stands on the grid, so counting from it keeps to the same
    // grid.
    scale.origin_ = {};
    return scale;
}

TwipScale TwipScale::withTwipsPerPixel(double twipsPerPixel) const
{
    TwipScale scale = *this;
    scale.twipsPerPixel_ = twipsPerPixel;
    return scale;
}

int TwipScale::edge(double pixels, int origin) const
{
    const double fromCorner = origin + pixels;
    // With step 2 and origin 3, 10 pixels lie at 13, round to 14 and return as 11.
    return int(std::lround(fromCorner / step_)) * step_ - origin;
}

int TwipScale::px(int twips) const
{
    return edge(twips / twipsPerPixel_, 0);
}

QPoint TwipScale::point(int left, int top) const
{
    return {edge(left / twipsPerPixel_, origin_.x()), edge(top / twipsPerPixel_, origin_.y())};
}

QSize TwipScale::size(int width, int height) const
{
    return rect(0, 0, width, height).size();
}

QRect TwipScale::rect(int left, int top, int width, int height) const
{
    const QPoint topLeft = point(left, top);
    const QPoint beyond = point(left + width, top + height);
    // QRect's second corner is the last pixel inside, one short of the far edge.
    return {topLeft, beyond - QPoint(1, 1)};
}

QRect TwipScale::snapped(const QRect& pixels) const
{
    const QPoint topLeft(edge(pixels.left(), origin_.x()), edge(pixels.top(), origin_.y()));
    const QPoint beyond(edge(pixels.left() + pixels.width(), origin_.x()),
                        edge(pixels.top() + pixels.height(), origin_.y()));
    return {topLeft, beyond - QPoint(1, 1)};
}

} // namespace glyphwise
