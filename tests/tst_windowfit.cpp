// The window's scale and place on screens from a phone's page to a large
// desktop, with no window: the window's captions are modelled by how many
// twips their text takes at a size in points.

#include "FormDesign.h"
#include "RefitPace.h"
#include "WindowFit.h"

#include <QTest>

using namespace glyphwise;

Q_DECLARE_METATYPE(WindowFit::Room)

class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
    void captionsShrinkOnlyAsFarAsTheyNeed();
    void captionsShrinkNoFurtherThanTheirFloor();
    void windowGrowsForItsCaptionsInSmallSteps_data();
    void windowGrowsForItsCaptionsInSmallSteps();
    void knownFrameKeepsTheWindowWhereItStands_data();
    void knownFrameKeepsTheWindowWhereItStands();
    void refitsAreBoundedInTime();
    void menuBarOfAnAbsurdFontTakesTheCaptionsSize_data();
    void menuBarOfAnAbsurdFontTakesTheCaptionsSize();
    void fractionalScreenEndsOnItsLastDevicePixel();
    void shownWindowStaysWhereItIs();
    void placement_data();
    void placement();
    void centredPlacement_data();
    void centredPlacement();
};

namespace {

constexpr QSize clientTwips(FormDesign::clientWidth, FormDesign::clientHeight);
constexpr QPoint openingTwips(FormDesign::openingLeft, FormDesign::openingTop);

// Captions whose widest text takes points * twipsPerPixel at most `room` twips: a font of 9 pt
// that just fits the design's 15 twips to a pixel has a room of 135.
WindowFit::CaptionsFit captionsWithin(double room)
{
    return [room](const TwipScale& scale, double points) {
        return points * scale.twipsPerPixel() <= room + 1e-9;
    };
}

WindowFit::Window windowFor(double fontTwipsPerPixel, double points, const QMargins& frame,
                            int menuBar = 21)
{
    return {TwipScale(fontTwipsPerPixel), points, menuBar, frame, openingTwips, std::nullopt, {}};
}

// The letter buttons' side in pixels at a scale.
int letterSideAt(const TwipScale& scale)
{
    return scale.px(FormDesign::letterSide);
}

QString describe(const WindowFit::Fitted& fitted)
{
    const QRect& placed = fitted.geometry;
    return QStringLiteral("%1 twips to a pixel, captions %2 pt: window %3,%4 %5x%6")
        .arg(fitted.scale.twipsPerPixel())
        .arg(fitted.captionPoints)
        .arg(placed.x())
        .arg(placed.y())
        .arg(placed.width())
        .arg(placed.height());
}

} // namespace

void WindowFitTest::fitsTheScreen_data()
{
    QTest::addColumn<WindowFit::Room>("room");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("fontTwipsPerPixel");
    QTest::addColumn<double>("captionRoom");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("wholeWindow");
    QTest::addColumn<int>("menuBar");
    QTest::addColumn<double>("dotsPerInch");

    const auto desktop = WindowFit::Room::Desktop;
    const auto page = WindowFit::Room::Page;
    const QMargins openbox(1, 23, 1, 4);
    const QMargins gnome(0, 37, 0, 2);
    const QMargins pageFrame(4, 28, 4, 4);
    // Screens in device-independent pixels, as Qt gives them at their ratio.
    QTest::newRow("1024 x 768, the design's font")
        << desktop << QRect(0, 0, 1024, 768) << 1.0 << 15.0 << 135.0 << openbox << true << 21
        << 96.0;
    QTest::newRow("1024 x 768, a monospaced font that needs more room")
        << desktop << QRect(0, 0, 1024, 768) << 1.0 << 15.0 << 120.0 << openbox << true << 21
        << 96.0;
    QTest::newRow("1366 x 768 with a top bar, large text (1.5), Cantarell 11")
        << desktop << QRect(0, 21, 911, 491) << 1.5 << 12.1 << 135.0 << gnome << true << 21 << 96.0;
    QTest::newRow("1366 x 768 with a top bar, Cantarell 18")
        << desktop << QRect(0, 32, 1366, 736) << 1.0 << 7.7 << 135.0 << gnome << true << 21 << 96.0;
    QTest::newRow("1280 x 800 with a top bar, text 1.25, Cantarell 14")
        << desktop << QRect(0, 26, 1024, 614) << 1.25 << 9.8 << 135.0 << gnome << true << 21
        << 96.0;
    QTest::newRow("1366 x 768 at 2") << desktop << QRect(0, 16, 683, 368) << 2.0 << 15.0 << 135.0
                                     << openbox << true << 21 << 96.0;
    QTest::newRow("1024 x 600 at 1.5") << desktop << QRect(0, 0, 683, 400) << 1.5 << 15.0 << 135.0
                                       << openbox << true << 21 << 96.0;
    QTest::newRow("1920 x 1080 at 3") << desktop << QRect(0, 0, 640, 360) << 3.0 << 15.0 << 135.0
                                      << openbox << true << 21 << 96.0;
    QTest::newRow("800 x 480") << desktop << QRect(0, 0, 800, 480) << 1.0 << 15.0 << 135.0
                               << openbox << true << 21 << 96.0;
    QTest::newRow("640 x 480") << desktop << QRect(0, 0, 640, 480) << 1.0 << 15.0 << 135.0
                               << openbox << true << 21 << 96.0;
    QTest::newRow("320 x 240") << desktop << QRect(0, 0, 320, 240) << 1.0 << 15.0 << 135.0
                               << openbox << true << 21 << 96.0;
    QTest::newRow("320 x 240 at 1.25") << desktop << QRect(0, 0, 256, 192) << 1.25 << 15.0 << 135.0
                                       << openbox << false << 21 << 96.0;
    QTest::newRow("160 x 120") << desktop << QRect(0, 0, 160, 120) << 2.0 << 15.0 << 135.0
                               << openbox << false << 21 << 96.0;
    QTest::newRow("a second screen, right of the first")
        << desktop << QRect(1024, 0, 640, 400) << 1.0 << 15.0 << 135.0 << openbox << true << 21
        << 96.0;
    QTest::newRow("a phone's page, upright")
        << page << QRect(0, 0, 390, 760) << 3.0 << 15.0 << 135.0 << pageFrame << true << 21 << 96.0;
    QTest::newRow("a phone's page, on its side")
        << page << QRect(0, 0, 844, 320) << 3.0 << 15.0 << 135.0 << pageFrame << true << 21 << 96.0;
    QTest::newRow("a tablet's page") << page << QRect(0, 60, 820, 1060) << 2.0 << 15.0 << 135.0
                                     << pageFrame << true << 21 << 96.0;
    QTest::newRow("a desktop browser's page") << page << QRect(0, 0, 1366, 633) << 1.0 << 15.0
                                              << 135.0 << pageFrame << true << 21 << 96.0;
    // The desktop's large text: GNOME's (Xft.dpi 144, 1.5 device pixels to a pixel, Cantarell 11)
    // and Qt's own (fonts at 144 dots to the inch on a screen of one device pixel to a pixel):
    // the labels grow with the window either way.
    QTest::newRow("1920 x 1080 with a top bar, GNOME's large text")
        << desktop << QRect(0, 21, 1280, 699) << 1.5 << 12.1 << 135.0 << gnome << true << 25
        << 96.0;
    QTest::newRow("1920 x 1080, fonts at 144 dots to the inch")
        << desktop << QRect(0, 0, 1920, 1080) << 1.0 << 10.0 << 135.0 << openbox << true << 32
        << 144.0;
    QTest::newRow("1920 x 1080, Sans 36") << desktop << QRect(0, 0, 1920, 1080) << 1.0 << 3.4
                                          << 135.0 << openbox << true << 60 << 96.0;
    // No room for any window: the smallest, never the font's full scale.
    QTest::newRow("320 x 51") << desktop << QRect(0, 0, 320, 51) << 1.0 << 15.0 << 135.0 << gnome
                              << false << 21 << 96.0;
    QTest::newRow("320 x 240, Sans 200, a menu bar taller than the screen")
        << desktop << QRect(0, 0, 320, 240) << 1.0 << 0.6 << 135.0 << openbox << false << 310
        << 96.0;
    QTest::newRow("320 x 240 at 10") << desktop << QRect(0, 0, 32, 24) << 10.0 << 15.0 << 135.0
                                     << openbox << false << 21 << 96.0;
    QTest::newRow("1024 x 768, Sans 2000") << desktop << QRect(0, 0, 1024, 768) << 1.0 << 0.06
                                           << 135.0 << openbox << false << 3000 << 96.0;
    // A window manager that claims a frame larger than the screen is not believed: the window
    // stays on the screen.
    QTest::newRow("1024 x 768, a frame of 2000 on every side")
        << desktop << QRect(0, 0, 1024, 768) << 1.0 << 15.0 << 135.0
        << QMargins(2000, 2000, 2000, 2000) << true << 21 << 96.0;
    // A large page's window stops growing at letter buttons of 70 CSS pixels.
    QTest::newRow("a 4K page") << page << QRect(0, 0, 3840, 2160) << 1.0 << 15.0 << 135.0
                               << pageFrame << true << 21 << 96.0;
    QTest::newRow("a 4K page at 2") << page << QRect(0, 0, 1920, 1080) << 2.0 << 15.0 << 135.0
                                    << pageFrame << true << 21 << 96.0;
    QTest::newRow("a desktop browser's page of 1280 x 900")
        << page << QRect(0, 0, 1280, 900) << 1.0 << 15.0 << 135.0 << pageFrame << true << 21
        << 96.0;
}

void WindowFitTest::fitsTheScreen()
{
    QFETCH(WindowFit::Room, room);
    QFETCH(QRect, available);
    QFETCH(double, ratio);
    QFETCH(double, fontTwipsPerPixel);
    QFETCH(double, captionRoom);
    QFETCH(QMargins, frame);
    QFETCH(bool, wholeWindow);
    QFETCH(int, menuBar);
    QFETCH(double, dotsPerInch);

    const WindowFit fit(clientTwips, room);
    const WindowFit::Window window = windowFor(fontTwipsPerPixel, 9.0, frame, menuBar);
    const auto captionsFit = captionsWithin(captionRoom);
    const WindowFit::Fitted fitted = fit.fit(window, {available, ratio, dotsPerInch}, captionsFit);
    const QString where = describe(fitted);
    // Only a frame smaller than the screen is taken for what it says.
    const bool frameFits = frame.left() + frame.right() < available.width() &&
                           frame.top() + frame.bottom() < available.height();
    const QMargins believed = frameFits ? frame : QMargins();
    const QRect framed = fitted.geometry.marginsAdded(believed);
    const QSize client = fitted.scale.size(clientTwips.width(), clientTwips.height());
    QCOMPARE(fitted.geometry.size(), client + QSize(0, window.menuBarHeight));
    // The labels' fonts follow the window's scale, whatever grew or shrank it, in pixels at the
    // screen's dots to the inch.
    QCOMPARE(fitted.labelZoom, 15.0 / fitted.scale.twipsPerPixel() * 96.0 / dotsPerInch);

    // The title bar always stands on the free area.
    QVERIFY2(framed.top() >= available.top() && framed.left() >= available.left(),
             qPrintable(where));
    if (!wholeWindow) {
        // Too small for the smallest window that still reads: that window, no smaller.
        QCOMPARE(fitted.scale.twipsPerPixel(), WindowFit::smallestTwipsPerPixel);
        return;
    }
    QVERIFY2(available.contains(fitted.geometry), qPrintable(where));
    QVERIFY2(available.contains(framed), qPrintable(where));
    QVERIFY2(fitted.scale.twipsPerPixel() < WindowFit::smallestTwipsPerPixel, qPrintable(where));
    QVERIFY2(captionsFit(fitted.scale, fitted.captionPoints), qPrintable(where));

    const TwipScale larger = fitted.scale.withTwipsPerPixel(fitted.scale.twipsPerPixel() / 1.01);
    const QSize largerClient = larger.size(clientTwips.width(), clientTwips.height());
    const QSize room2 = available.size().shrunkBy(believed) - QSize(0, window.menuBarHeight);
    const bool largerFits =
        largerClient.width() <= room2.width() && largerClient.height() <= room2.height();
    if (room == WindowFit::Room::Page) {
        // A page's window is as large as fits it, up to letter buttons of 70 pixels.
        const int largest = int(WindowFit::largestLetterPixelsInPage);
        QVERIFY2(letterSideAt(fitted.scale) <= largest, qPrintable(where));
        QVERIFY2(!largerFits || letterSideAt(larger) > largest, qPrintable(where));
        return;
    }
    // A desktop's window keeps the size its font and captions ask for wherever that fits, and
    // is otherwise as large as fits.
    const bool natural = fitted.scale.twipsPerPixel() <= fontTwipsPerPixel + 1e-9;
    QVERIFY2(natural || !largerFits, qPrintable(where));
    QVERIFY2(captionsFit(fitted.scale, 9.0) || !natural, qPrintable(where));
}

void WindowFitTest::captionsShrinkOnlyAsFarAsTheyNeed()
{
    // A window shrunk to 0.75 of its size: captions of 9 pt no longer fit, 6.5 pt would, 7 pt
    // would not.
    const WindowFit fit(clientTwips, WindowFit::Room::Desktop);
    const WindowFit::Window window = windowFor(15.0, 9.0, QMargins(1, 23, 1, 4));
    const WindowFit::Fitted fitted =
        fit.fit(window, {QRect(0, 0, 640, 320), 1.0}, captionsWithin(135.0));
    QVERIFY2(fitted.scale.twipsPerPixel() > 15.0, qPrintable(describe(fitted)));
    const double largestFitting = 135.0 / fitted.scale.twipsPerPixel();
    QVERIFY2(fitted.captionPoints <= largestFitting && fitted.captionPoints + 0.5 > largestFitting,
             qPrintable(describe(fitted)));
    // The labels' own fonts shrink with the window.
    QCOMPARE(fitted.labelZoom, 15.0 / fitted.scale.twipsPerPixel());
}

void WindowFitTest::captionsShrinkNoFurtherThanTheirFloor()
{
    // Captions that fit at no size still read: shrunk with a window at 0.75 of its font's size,
    // 9 pt captions keep seven tenths of the 6.75 pt they would have there, to the half point.
    const WindowFit fit(clientTwips, WindowFit::Room::Desktop);
    const WindowFit::Window window = windowFor(15.0, 9.0, QMargins(1, 23, 1, 4));
    const WindowFit::Fitted fitted =
        fit.fit(window, {QRect(0, 0, 640, 320), 1.0}, captionsWithin(1.0));
    const double floor = 0.7 * 9.0 * 15.0 / fitted.scale.twipsPerPixel();
    QVERIFY2(fitted.captionPoints >= floor && fitted.captionPoints - 0.5 < floor,
             qPrintable(describe(fitted)));
}

void WindowFitTest::windowGrowsForItsCaptionsInSmallSteps_data()
{
    QTest::addColumn<double>("captionRoom");
    QTest::addColumn<bool>("grows");
    // Captions of 9 pt that need the window 1.1, 1.5 and 1.9 times its font's size get it, to
    // within a step of 3 %; ones that need 2.3 times are not worth a window so large, and keep
    // the font's size.
    QTest::newRow("1.1 times") << 135.0 / 1.1 << true;
    QTest::newRow("1.5 times") << 135.0 / 1.5 << true;
    QTest::newRow("1.9 times") << 135.0 / 1.9 << true;
    QTest::newRow("2.3 times") << 135.0 / 2.3 << false;
}

void WindowFitTest::windowGrowsForItsCaptionsInSmallSteps()
{
    QFETCH(double, captionRoom);
    QFETCH(bool, grows);
    const WindowFit fit(clientTwips, WindowFit::Room::Desktop);
    const WindowFit::Window window = windowFor(15.0, 9.0, QMargins(1, 23, 1, 4));
    const WindowFit::Fitted fitted =
        fit.fit(window, {QRect(0, 0, 3840, 2160), 1.0}, captionsWithin(captionRoom));
    const double needed = captionRoom / 9.0;
    if (!grows) {
        QCOMPARE(fitted.scale.twipsPerPixel(), 15.0);
        return;
    }
    QVERIFY2(fitted.scale.twipsPerPixel() <= needed + 1e-9, qPrintable(describe(fitted)));
    QVERIFY2(fitted.scale.twipsPerPixel() * 1.03 > needed, qPrintable(describe(fitted)));
}

void WindowFitTest::knownFrameKeepsTheWindowWhereItStands_data()
{
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("keeps");
    const QRect area(0, 26, 1024, 614);
    QTest::newRow("whole in its frame")
        << QRect(116, 70, 780, 560) << QMargins(0, 37, 0, 2) << true;
    QTest::newRow("its frame past the bottom")
        << QRect(116, 70, 780, 580) << QMargins(0, 37, 0, 2) << false;
    QTest::newRow("its title bar above the free area")
        << QRect(116, 40, 780, 500) << QMargins(0, 37, 0, 2) << false;
    QTest::newRow("a frame larger than the screen")
        << QRect(116, 70, 780, 500) << QMargins(2000, 2000, 2000, 2000) << false;
}

void WindowFitTest::knownFrameKeepsTheWindowWhereItStands()
{
    QFETCH(QRect, shown);
    QFETCH(QMargins, frame);
    QFETCH(bool, keeps);
    QCOMPARE(WindowFit::keepsItsPlace(shown, frame, QRect(0, 26, 1024, 614)), keeps);
}

void WindowFitTest::refitsAreBoundedInTime()
{
    // A window manager that answers every fit with a change gets a few fits a second, and the
    // last change is still fitted once the second is over.
    RefitPace pace;
    int allowed = 0;
    for (qint64 now = 0; now < 1000; now += 10) {
        allowed += pace.allows(now) ? 1 : 0;
    }
    QCOMPARE(allowed, RefitPace::refitsPerPeriod);
    QVERIFY(allowed < 10);
    QVERIFY(pace.wait(990) > 0);
    QVERIFY(pace.wait(990) <= RefitPace::periodMilliseconds);
    QVERIFY(pace.allows(990 + pace.wait(990)));
}

void WindowFitTest::fractionalScreenEndsOnItsLastDevicePixel()
{
    // 1024 x 768 at 1.75 (Windows' 168 dots to the inch) is 585 x 439 logical pixels, the last
    // of them a quarter past the screen's last device pixel; a window that fits the logical
    // area to its last pixel would end below the screen.
    const WindowFit fit(clientTwips, WindowFit::Room::Desktop);
    const QMargins frame(1, 23, 1, 4);
    const WindowFit::Window window = windowFor(13.95, 9.0, frame);
    const WindowFit::Fitted fitted =
        fit.fit(window, {QRect(0, 0, 585, 439), 1.75}, captionsWithin(135.0));
    const QRect framed = fitted.geometry.marginsAdded(frame);
    QVERIFY2((framed.bottom() + 1) * 1.75 <= 768 && (framed.right() + 1) * 1.75 <= 1024,
             qPrintable(describe(fitted)));
}

void WindowFitTest::shownWindowStaysWhereItIs()
{
    // Refitted once shown (a panel appeared, the frame became known), the window stays where
    // the user left it as far as the free area allows.
    const WindowFit fit(clientTwips, WindowFit::Room::Desktop);
    WindowFit::Window window = windowFor(15.0, 9.0, QMargins(1, 23, 1, 4));
    window.shownAt = QPoint(300, 200);
    const WindowFit::Fitted fitted =
        fit.fit(window, {QRect(0, 0, 1280, 1024), 1.0}, captionsWithin(135.0));
    QCOMPARE(fitted.geometry.topLeft(), QPoint(300, 200));
    const WindowFit::Fitted pushed =
        fit.fit(window, {QRect(0, 0, 1280, 600), 1.0}, captionsWithin(135.0));
    QCOMPARE(pushed.geometry.left(), 300);
    QCOMPARE(pushed.geometry.marginsAdded(window.frame).bottom(), 599);
}

void WindowFitTest::placement_data()
{
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    const QRect window(80, 105, 558, 422);
    QTest::newRow("fits where designed") << window << QRect(0, 0, 1024, 768) << window;
    QTest::newRow("640 x 480: moved up")
        << window << QRect(0, 0, 640, 480) << QRect(80, 58, 558, 422);
    QTest::newRow("scale 2 of 1280 x 1024")
        << window << QRect(0, 0, 640, 512) << QRect(80, 90, 558, 422);
    QTest::newRow("narrow: moved left")
        << window << QRect(0, 0, 600, 768) << QRect(42, 105, 558, 422);
    QTest::newRow("panel at the top")
        << QRect(80, 10, 558, 422) << QRect(0, 32, 1024, 736) << QRect(80, 32, 558, 422);
    QTest::newRow("larger than the screen")
        << window << QRect(0, 0, 400, 300) << QRect(0, 0, 558, 422);
    QTest::newRow("second screen")
        << QRect(1200, 105, 558, 422) << QRect(1024, 0, 640, 480) << QRect(1106, 58, 558, 422);
}

void WindowFitTest::placement()
{
    QFETCH(QRect, designed);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(WindowFit::within(designed, available), placed);
}

void WindowFitTest::centredPlacement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    // 558 x 422 in a frame of 2 pixels with a title bar of 20: 562 x 444.
    QTest::newRow("a page of 1280 x 800") << QRect(0, 0, 1280, 800) << QRect(361, 198, 558, 422);
    QTest::newRow("below a heading") << QRect(0, 60, 1280, 800) << QRect(361, 258, 558, 422);
    QTest::newRow("odd room left over") << QRect(0, 0, 563, 445) << QRect(3, 21, 558, 422);
    QTest::newRow("smaller than the window") << QRect(0, 0, 400, 300) << QRect(2, 20, 558, 422);
}

void WindowFitTest::centredPlacement()
{
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    const QRect window(80, 105, 558, 422);
    const QMargins frame(2, 20, 2, 2);
    QCOMPARE(WindowFit::centred(window, frame, available), placed);
}

void WindowFitTest::menuBarOfAnAbsurdFontTakesTheCaptionsSize_data()
{
    QTest::addColumn<double>("fontTwipsPerPixel");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("shrinks");
    // A menu bar whose line is one and a half times the font's size in points, in a frame of 6.
    QTest::newRow("the design's font") << 15.0 << 9.0 << false;
    QTest::newRow("Sans 36") << 3.4 << 36.0 << false;
    QTest::newRow("Sans 200") << 0.6 << 200.0 << true;
    QTest::newRow("Sans 2000") << 0.06 << 2000.0 << true;
}

void WindowFitTest::menuBarOfAnAbsurdFontTakesTheCaptionsSize()
{
    QFETCH(double, fontTwipsPerPixel);
    QFETCH(double, points);
    QFETCH(bool, shrinks);
    const auto menuBarAt = [](double size) { return int(size * 1.5) + 6; };
    const WindowFit fit(clientTwips, WindowFit::Room::Desktop);
    const QMargins frame(1, 23, 1, 4);
    WindowFit::Window window = windowFor(fontTwipsPerPixel, points, frame, menuBarAt(points));
    window.menuBarAt = menuBarAt;
    const QRect available(0, 0, 1024, 768);
    const WindowFit::Fitted fitted = fit.fit(window, {available, 1.0}, captionsWithin(135.0));
    QCOMPARE(fitted.menuShrinks, shrinks);
    // The whole window stands on the screen, whatever the font.
    QVERIFY2(available.contains(fitted.geometry.marginsAdded(frame)), qPrintable(describe(fitted)));
}

QTEST_GUILESS_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
