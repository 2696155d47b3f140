#include "TwipScale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace glyphwise {

namespace {

// The largest dialog font the design holds at 15 twips to a pixel, at 96
// dots to the inch: it was made for MS Sans Serif at 8 pt, and holds up to
// DejaVu Sans at 9 pt, whose letters are 7.4 pixels wide on average and
// whose line is 14 pixels high. The font is measured as a dialog's base
// units are: the average width of the 52 Latin letters, and the line height.
// A font with a taller line (Noto Sans at 9 pt: 16.3 pixels) counts as larger,
// since its frame captions take that much more of their frames.
constexpr double designLetterWidth = 7.45;
constexpr double designLineHeight = 14.5;

// Beyond four pixels the grid would move the controls visibly off their
// places; such ratios (1.1, 1.2) keep plain rounding.
constexpr int largestStep = 4;

double averageLetterWidth(const QFontMetricsF& metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(letters) / double(letters.size());
}

// The fewest pixels that make a whole number of device pixels.
int stepFor(double devicePixelRatio)
{
    for (int step = 1; step <= largestStep; ++step) {
        const double device = step * devicePixelRatio;
        if (std::abs(device - std::round(device)) < 1e-6) {
            return step;
        }
    }
    return 1;
}

} // namespace

TwipScale TwipScale::forFont(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double growth = std::max({1.0, averageLetterWidth(metrics) / designLetterWidth,
                                    metrics.height() / designLineHeight});
    return TwipScale(designTwipsPerPixel / growth);
}

double TwipScale::captionLineRoom() const
{
    return designLineHeight * designTwipsPerPixel / twipsPerPixel_;
}

int TwipScale::captionBand() const
{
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
