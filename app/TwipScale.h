#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace glyphwise {

// Turns the window's twips (1/1440 inch) into device-independent pixels, at
// the design's 15 twips to a pixel or at whatever scale the window is fitted
// to (WindowFit): the whole window grows and shrinks as one, as a form laid out
// in twips grows with the system's text size, so that every caption keeps its
// room and the window its proportions.
//
// On a screen of a fractional pixel ratio an edge at a whole pixel may fall
// between two device pixels, and the style's one-pixel lines there are lost.
// A scale made for such a screen puts every edge on the nearest pixel that
// is also a whole device pixel, counted from the window's own corner.
class TwipScale
{
public:
    static constexpr double designTwipsPerPixel = 15.0;

    constexpr TwipScale() = default;
    constexpr explicit TwipScale(double twipsPerPixel)
        : twipsPerPixel_(twipsPerPixel)
    {}

    // The same number of twips to a pixel, with its edges on whole device
    // pixels of a screen of the given ratio, for a client area that stands
    // at origin in its window.
    [[nodiscard]] TwipScale onScreen(double devicePixelRatio, QPoint origin) const;
    // The same scale for the controls inside a control it placed.
    [[nodiscard]] TwipScale insideControl() const;
    // The scale with fewer (a larger window) or more twips to a pixel.
    [[nodiscard]] TwipScale withTwipsPerPixel(double twipsPerPixel) const;

    [[nodiscard]] double twipsPerPixel() const { return twipsPerPixel_; }
    // The highest line a frame's caption may take and still leave its frame's contents their
    // room: the design font's line, grown with the scale.
    [[nodiscard]] double captionLineRoom() const;
    // The height of a frame's caption band: that line on whole device pixels.
    [[nodiscard]] int captionBand() const;
    // How many pixels apart edges may stand: 1, or on a fractional screen
    // the fewest pixels that make whole device pixels.
    [[nodiscard]] int pixelStep() const { return step_; }

    [[nodiscard]] int px(int twips) const;
    [[nodiscard]] QPoint point(int left, int top) const;
    [[nodiscard]] QSize size(int width, int height) const;
    // Rounds the edges, not the size, so that controls that meet in twips
    // meet in pixels too.
    [[nodiscard]] QRect rect(int left, int top, int width, int height) const;
    // A rectangle of pixels moved and sized to the nearest edges this scale
    // may give.
    [[nodiscard]] QRect snapped(const QRect& pixels) const;

private:
    [[nodiscard]] int edge(double pixels, int origin) const;

    double twipsPerPixel_ = designTwipsPerPixel;
    int step_ = 1;
    QPoint origin_;
};

} // namespace glyphwise
