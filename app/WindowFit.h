#pragma once

#include "TwipScale.h"

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

namespace glyphwise {

// Decides the window's scale and place on a screen: the design's 15 twips to
// a pixel, grown with the desktop's font and as far as the window's captions
// need, then shrunk where the screen's free area cannot hold the whole frame,
// down to the smallest scale that still reads; and the frame's place, as near
// to the designed one as lets it stand on that area. In a page (a browser),
// the window fills the free area at the largest scale that fits instead, up
// to letter buttons of a finger's width and a half.
//
// It knows the window only through the design's twips, the figures it is
// given and one question it asks of them: whether the captions fit at a scale
// and a caption font (CaptionRoom answers it from the style and the fonts).
// It lays nothing out; the window applies its answer.
class WindowFit
{
public:
    // In a page the letter buttons grow to 70 CSS pixels at most, which a finger or a mouse hits
    // at a glance; a larger window would only spread the drill over a large screen.
    static constexpr double largestLetterPixelsInPage = 70.0;
    // The dots to the inch that the design's points were set for.
    static constexpr double designDotsPerInch = 96.0;

    // The smallest window, 262 x 189 pixels: a 9 pt dialog font has become about 4 pt there and
    // the letter buttons are 15 pixels wide, about as small as a caption and a letter are still
    // read. It fits a 320 x 240 screen, frame and all. A smaller screen gets the window at this
    // scale, its title bar on the screen.
    static constexpr double smallestTwipsPerPixel = 32.0;

    enum class Room {
        // A desktop: the window keeps the size its font asks for where it fits.
        Desktop,
        // A page in a browser: the window fills the page, centred in it.
        Page,
    };

    // Whether every caption fits its room with the controls laid out at the
    // scale and the captions drawn at the given size in points.
    using CaptionsFit = std::function<bool(const TwipScale& scale, double captionPoints)>;

    struct Screen
    {
        QRect available; // the free area, in device-independent pixels
        double devicePixelRatio = 1.0;
        double logicalDotsPerInch = designDotsPerInch; // what a font's points are drawn at
    };

    struct Window
    {
        // The scale the desktop's font asks for, on the screen's device pixels.
        TwipScale forFont;
        double captionPoints; // the desktop font's size
        int menuBarHeight;    // above the client area, inside the frame
        QMargins frame;       // the window manager's, or a guess before it is known
        QPoint openingTwips;  // where the client area's corner opens on the screen
        // Where the window stands inside its frame once shown: it stays there where it fits, so
        // that it does not jump when its frame becomes known, nor when the user has moved it.
        std::optional<QPoint> shownAt;
        // The menu bar's height with its items at a size in points; where none is given, the
        // menu bar keeps the desktop's font whatever its height.
        std::function<int(double points)> menuBarAt;
    };

    struct Fitted
    {
        TwipScale scale;
        double captionPoints; // the captions' font
        // Whether the menu bar takes the captions' font, where the desktop's leaves no room.
        bool menuShrinks;
        // How much the labels' own fonts grow (or shrink): in step with the window's scale,
        // whatever set it, the desktop's font, the screen or the page.
        double labelZoom;
        int portraitSide; // the portrait's side in pixels
        QRect geometry;   // the window inside its frame, menu bar included
    };

    WindowFit(QSize clientTwips, Room room);

    // The scale for a window whose controls take the given font: 15 twips to a pixel for a font
    // no larger than the design's dialog font, fewer, in proportion, for a larger one. A font
    // with a taller line (Noto Sans at 9 pt: 16.3 pixels) counts as larger, since its frame
    // captions take that much more of their frames.
    [[nodiscard]] static TwipScale scaleForFont(const QFont& font);

    [[nodiscard]] Fitted fit(const Window& window, const Screen& screen,
                             const CaptionsFit& captionsFit) const;

    // Whether a window shown at the given place keeps it once its frame is known: where it stands
    // whole on the free area in that frame, it does, rather than jump.
    [[nodiscard]] static bool keepsItsPlace(const QRect& shown, const QMargins& frame,
                                            const QRect& available);

    // Whether a window manager's frame can be believed: one as wide or as high as the free area
    // itself is not, and the window is placed as if it had none, so that a false frame cannot put
    // it off the screen.
    [[nodiscard]] static bool isBelievable(const QMargins& frame, const QRect& available);

    // Where a window meant for the designed place opens on a screen of the
    // given available area: at the designed place where it fits there,
    // otherwise moved as little as it takes to stand wholly inside the area,
    // or at the area's top-left corner where it is larger than the area.
    [[nodiscard]] static QRect within(const QRect& designed, const QRect& available);

    // The same window in the middle of the available area, frame and all; at
    // the area's top or left edge where it is larger.
    [[nodiscard]] static QRect centred(const QRect& designed, const QMargins& frame,
                                       const QRect& available);

private:
    [[nodiscard]] TwipScale grownForCaptions(const Window& window,
                                             const CaptionsFit& captionsFit) const;
    [[nodiscard]] TwipScale scaleFor(const TwipScale& natural, const QRect& area, QSize room) const;
    [[nodiscard]] bool fits(const TwipScale& scale, QSize room) const;
    [[nodiscard]] TwipScale largestThatFits(const TwipScale& from, QSize room,
                                            double smallest) const;
    [[nodiscard]] static double captionPointsFor(const Window& window, double zoom,
                                                 const TwipScale& scale,
                                                 const CaptionsFit& captionsFit);
    [[nodiscard]] int portraitSide(const TwipScale& scale) const;
    [[nodiscard]] QRect placed(const Window& window, int menuBar, const QMargins& frame,
                               const QRect& area, const TwipScale& scale) const;

    QSize clientTwips_;
    Room room_;
};

} // namespace glyphwise
