#include "WindowFit.h"

#include <algorithm>

namespace glyphwise {

namespace {

// Each try to fit the captions grows the window by this much, up to this many times (about
// twice the size); a style whose captions do not fit even then keeps the font's scale.
constexpr double growthStep = 1.03;
constexpr int growthTries = 24;

// The scale that makes the client area just fit the room is found from the twips alone, then
// stepped by this much where the device-pixel grid rounds an edge outward.
constexpr double fittingStep = 1.005;

// The captions' font changes by half points, as a desktop's font setting does.
constexpr double pointStep = 0.5;

// The start of a span of the given length, as near to wanted as lets it end
// within [first, first + room); first itself where it cannot.
int nearestStart(int wanted, int length, int first, int room)
{
    return std::max(first, std::min(wanted, first + room - length));
}

} // namespace

WindowFit::WindowFit(QSize clientTwips, Room room)
    : clientTwips_(clientTwips)
    , room_(room)
{}

WindowFit::Fitted WindowFit::fit(const Window& window, const Screen& screen,
                                 const CaptionsFit& captionsFit) const
{
    const TwipScale natural = grownForCaptions(window, captionsFit);
    const QSize room(screen.available.width() - window.frame.left() - window.frame.right(),
                     screen.available.height() - window.frame.top() - window.frame.bottom() -
                         window.menuBarHeight);
    TwipScale scale = natural;
    if (!screen.available.isEmpty() && room.isValid() && !room.isEmpty()) {
        if (room_ == Room::Page || !fits(natural, room)) {
            scale = largestThatFits(natural, room, smallestTwipsPerPixel);
        }
    }

    // The labels' own fonts keep their share of the window; the captions' font grows with a
    // window larger than its font asks for, and shrinks with a smaller one only as far as the
    // captions need.
    const double zoom = natural.twipsPerPixel() / scale.twipsPerPixel();
    double points = window.captionPoints * std::max(1.0, zoom);
    const double fewestPoints = window.captionPoints * std::min(1.0, zoom) * 0.9;
    while (!captionsFit(scale, points) && points - pointStep >= fewestPoints) {
        points -= pointStep;
    }
    return {scale, points, zoom, placed(window, screen, scale)};
}

TwipScale WindowFit::grownForCaptions(const Window& window, const CaptionsFit& captionsFit) const
{
    // The font's measures say how large its texts run; the texts themselves say whether they fit.
    TwipScale scale = window.forFont;
    for (int tries = 0; tries < growthTries; ++tries) {
        if (captionsFit(scale, window.captionPoints)) {
            return scale;
        }
        scale = scale.withTwipsPerPixel(scale.twipsPerPixel() / growthStep);
    }
    return captionsFit(scale, window.captionPoints) ? scale : window.forFont;
}

bool WindowFit::fits(const TwipScale& scale, QSize room) const
{
    const QSize client = scale.size(clientTwips_.width(), clientTwips_.height());
    return client.width() <= room.width() && client.height() <= room.height();
}

TwipScale WindowFit::largestThatFits(const TwipScale& from, QSize room, double smallest) const
{
    double twipsPerPixel = std::max(double(clientTwips_.width()) / room.width(),
                                    double(clientTwips_.height()) / room.height());
    while (twipsPerPixel < smallest && !fits(from.withTwipsPerPixel(twipsPerPixel), room)) {
        twipsPerPixel *= fittingStep;
    }
    return from.withTwipsPerPixel(std::min(twipsPerPixel, smallest));
}

QRect WindowFit::placed(const Window& window, const Screen& screen, const TwipScale& scale) const
{
    const QSize client = scale.size(clientTwips_.width(), clientTwips_.height());
    const QPoint opening = scale.point(window.openingTwips.x(), window.openingTwips.y()) -
                           QPoint(0, window.menuBarHeight);
    const QRect designed(window.shownAt.value_or(opening),
                         QSize(client.width(), client.height() + window.menuBarHeight));
    if (room_ == Room::Page) {
        return centred(designed, window.frame, screen.available);
    }
    return within(designed.marginsAdded(window.frame), screen.available)
        .marginsRemoved(window.frame);
}

QRect WindowFit::within(const QRect& designed, const QRect& available)
{
    if (available.isEmpty()) {
        return designed;
    }
    const QPoint topLeft(
        nearestStart(designed.left(), designed.width(), available.left(), available.width()),
        nearestStart(designed.top(), designed.height(), available.top(), available.height()));
    return {topLeft, designed.size()};
}

QRect WindowFit::centred(const QRect& designed, const QMargins& frame, const QRect& available)
{
    QRect framed = designed.marginsAdded(frame);
    framed.moveCenter(available.center());
    return within(framed, available).marginsRemoved(frame);
}

} // namespace glyphwise
