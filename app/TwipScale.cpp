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

double averageLetterWidth(const QFontMetricsF& metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(letters) / double(letters.size());
}

} // namespace

TwipScale TwipScale::forFont(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double growth = std::max({1.0, averageLetterWidth(metrics) / designLetterWidth,
                                    metrics.height() / designLineHeight});
    return TwipScale(designTwipsPerPixel / growth);
}

int TwipScale::px(int twips) const
{
    return int(std::lround(twips / twipsPerPixel_));
}

QPoint TwipScale::point(int left, int top) const
{
    return {px(left), px(top)};
}

QSize TwipScale::size(int width, int height) const
{
    return {px(width), px(height)};
}

QRect TwipScale::rect(int left, int top, int width, int height) const
{
    const QPoint topLeft = point(left, top);
    return {topLeft, QPoint(px(left + width) - 1, px(top + height) - 1)};
}

} // namespace glyphwise
