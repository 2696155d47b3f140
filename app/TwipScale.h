#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;

namespace glyphwise {

// Turns the window's twips (1/1440 inch) into device-independent pixels. The
// window was designed for a small dialog font at 15 twips to a pixel; where
// the desktop's font is larger, the whole window grows with it, as a form
// laid out in twips grows with the system's text size, so that every caption
// keeps its room and the window its proportions.
class TwipScale
{
public:
    static constexpr double designTwipsPerPixel = 15.0;

    constexpr TwipScale() = default;
    constexpr explicit TwipScale(double twipsPerPixel)
        : twipsPerPixel_(twipsPerPixel)
    {}

    // The scale for a window whose controls take the given font: 15 twips to
    // a pixel for a font no larger than the design's, fewer, in proportion,
    // for a larger one.
    [[nodiscard]] static TwipScale forFont(const QFont& font);

    [[nodiscard]] double twipsPerPixel() const { return twipsPerPixel_; }

    [[nodiscard]] int px(int twips) const;
    [[nodiscard]] QPoint point(int left, int top) const;
    [[nodiscard]] QSize size(int width, int height) const;
    // Rounds the edges, not the size, so that controls that meet in twips
    // meet in pixels too.
    [[nodiscard]] QRect rect(int left, int top, int width, int height) const;

private:
    double twipsPerPixel_ = designTwipsPerPixel;
};

} // namespace glyphwise
