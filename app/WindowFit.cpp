#include "WindowFit.h"

#include "FormDesign.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace glyphwise {

namespace {

// Each try to fit the captions grows the window by this much, up to this many times (about
// twice the size); a style whose captions do not fit even then keeps the font's scale.
constexpr double growthStep = 1.03;
constexpr int growthTries = 24;

// The scale that makes the client area just fit the room is found from the twips alone, then
// stepped by this much where the device-pixel grid rounds an edge outward.
constexpr double fittingStep = 1.005;

// The captions' font changes by half points, as a desktop's font setting does, and reads down to
// 4 points; smaller, its strokes fade into the background.
constexpr double pointStep = 0.5;
constexpr double smallestCaptionPoints = 4.0;
// Shrunk with the window, a caption keeps at least this share of its size there, even where it
// then overflows: smaller than that, it would no longer be read at that window's size.
constexpr double captionFloor = 0.7;

double averageLetterWidth(const QFontMetricsF& metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(letters) / double(letters.size());
}

bool isWholeRatio(double devicePixelRatio)
{
    return std::abs(devicePixelRatio - std::round(devicePixelRatio)) < 1e-6;
}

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

TwipScale WindowFit::scaleForFont(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double growth =
        std::max({1.0, averageLetterWidth(metrics) / FormDesign::dialogLetterWidth,
                  metrics.height() / FormDesign::dialogLineHeight});
    return TwipScale(TwipScale::designTwipsPerPixel / growth);
}

WindowFit::Fitted WindowFit::fit(const Window& window, const Screen& screen,
                                 const CaptionsFit& captionsFit) const
{
    const TwipScale natural = grownForCaptions(window, captionsFit);
    // At a fractional ratio the free area's last logical pixel may end past its last device pixel.
    const int partPixel = isWholeRatio(screen.devicePixelRatio) ? 0 : 1;
    const QRect area = screen.available.adjusted(0, 0, -partPixel, -partPixel);
    const QMargins frame = isBelievable(window.frame, area) ? window.frame : QMargins();
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom() - window.menuBarHeight);
    const TwipScale scale = scaleFor(natural, area, room);

    // The captions' font grows with a window larger than its font asks for, and shrinks with a
    // smaller one only as far as the captions need. The labels' own fonts keep their share of the
    // window, as every control does: their pixels follow the window's twips to a pixel.
    const double points = captionPointsFor(window, natural.twipsPerPixel() / scale.twipsPerPixel(),
                                           scale, captionsFit);
    const double labelZoom = TwipScale::designTwipsPerPixel / scale.twipsPerPixel() *
                             designDotsPerInch / screen.logicalDotsPerInch;
    // A menu bar in a font so large that it alone is higher than the smallest window's client
    // area takes the captions' size, so that even an absurd desktop font gets a window that
    // stands on the screen.
    const int smallestClientHeight = TwipScale(smallestTwipsPerPixel).px(clientTwips_.height());
    const bool menuShrinks = window.menuBarAt && window.menuBarHeight > smallestClientHeight;
    const int menuBar = menuShrinks ? window.menuBarAt(points) : window.menuBarHeight;
    return {scale,
            points,
            menuShrinks,
            labelZoom,
            portraitSide(scale),
            placed(window, menuBar, frame, area, scale)};
}

bool WindowFit::keepsItsPlace(const QRect& shown, const QMargins& frame, const QRect& available)
{
    return isBelievable(frame, available) && available.contains(shown.marginsAdded(frame));
}

bool WindowFit::isBelievable(const QMargins& frame, const QRect& available)
{
    return available.isEmpty() || (frame.left() + frame.right() < available.width() &&
                                   frame.top() + frame.bottom() < available.height());
}

TwipScale WindowFit::scaleFor(const TwipScale& natural, const QRect& area, QSize room) const
{
    if (area.isEmpty()) {
        // Nothing is known of the screen: the font's own scale.
        return natural;
    }
    if (room.width() <= 0 || room.height() <= 0) {
        // The frame and menu bar leave nothing: the smallest window, its title bar on the screen.
        return natural.withTwipsPerPixel(smallestTwipsPerPixel);
    }
    if (room_ == Room::Page) {
        const double largest = FormDesign::letterSide / largestLetterPixelsInPage;
        const TwipScale fitting = largestThatFits(natural, room, smallestTwipsPerPixel);
        return fitting.withTwipsPerPixel(std::max(largest, fitting.twipsPerPixel()));
    }
    return fits(natural, room) ? natural : largestThatFits(natural, room, smallestTwipsPerPixel);
}

double WindowFit::captionPointsFor(const Window& window, double zoom, const TwipScale& scale,
                                   const CaptionsFit& captionsFit)
{
    const double largest = window.captionPoints * std::max(1.0, zoom);
    const double fewest =
        std::max(smallestCaptionPoints, window.captionPoints * std::min(1.0, zoom) * captionFloor);
    // The largest size, in half points down from the largest, at which the captions fit, found by
    // halving the steps between: the captions need less room at a smaller size.
    const int steps = std::max(0, int(std::floor((largest - fewest) / pointStep)));
    const auto pointsAt = [&](int step) { return largest - step * pointStep; };
    if (captionsFit(scale, largest) || steps == 0) {
        return largest;
    }
    int notFitting = 0;
    int fitting = steps;
    if (!captionsFit(scale, pointsAt(fitting))) {
        return pointsAt(fitting);
    }
    while (fitting - notFitting > 1) {
        const int middle = (notFitting + fitting) / 2;
        (captionsFit(scale, pointsAt(middle)) ? fitting : notFitting) = middle;
    }
    return pointsAt(fitting);
}

int WindowFit::portraitSide(const TwipScale& scale) const
{
    const FormDesign::Twips& picture = FormDesign::image1.twips;
    const int side = scale.px(picture.width);
    // On a desktop the picture is shown at its drawn size, smaller only in a smaller window; in
    // a page it grows with the window it shares the page with.
    return room_ == Room::Page ? side : std::min(side, picture.width / FormDesign::twipsPerPixel);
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

QRect WindowFit::placed(const Window& window, int menuBar, const QMargins& frame, const QRect& area,
                        const TwipScale& scale) const
{
    const QSize client = scale.size(clientTwips_.width(), clientTwips_.height());
    const QPoint opening =
        scale.point(window.openingTwips.x(), window.openingTwips.y()) - QPoint(0, menuBar);
    const QRect designed(window.shownAt.value_or(opening),
                         QSize(client.width(), client.height() + menuBar));
    if (room_ == Room::Page) {
        return centred(designed, frame, area);
    }
    return within(designed.marginsAdded(frame), area).marginsRemoved(frame);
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
