// The window's scale and place on screens from a phone's page to a large
// desktop, with no window: the window's captions are modelled by how many
// twips their text takes at a size in points.

#include "FormDesign.h"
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

WindowFit::Window windowFor(double fontTwipsPerPixel, double points, const QMargins& frame)
{
    constexpr int menuBar = 21;
    return {TwipScale(fontTwipsPerPixel), points, menuBar, frame, openingTwips, std::nullopt};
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

    const auto desktop = WindowFit::Room::Desktop;
    const auto page = WindowFit::Room::Page;
    const QMargins openbox(1, 23, 1, 4);
    const QMargins gnome(0, 37, 0, 2);
    const QMargins pageFrame(4, 28, 4, 4);
    // Screens in device-independent pixels, as Qt gives them at their ratio.
    QTest::newRow("1024 x 768, the design's font")
        << desktop << QRect(0, 0, 1024, 768) << 1.0 << 15.0 << 135.0 << openbox << true;
    QTest::newRow("1024 x 768, a monospaced font that needs more room")
        << desktop << QRect(0, 0, 1024, 768) << 1.0 << 15.0 << 120.0 << openbox << true;
    QTest::newRow("1366 x 768 with a top bar, large text (1.5), Cantarell 11")
        << desktop << QRect(0, 21, 911, 491) << 1.5 << 12.1 << 135.0 << gnome << true;
    QTest::newRow("1366 x 768 with a top bar, Cantarell 18")
        << desktop << QRect(0, 32, 1366, 736) << 1.0 << 7.7 << 135.0 << gnome << true;
    QTest::newRow("1280 x 800 with a top bar, text 1.25, Cantarell 14")
        << desktop << QRect(0, 26, 1024, 614) << 1.25 << 9.8 << 135.0 << gnome << true;
    QTest::newRow("1366 x 768 at 2")
        << desktop << QRect(0, 16, 683, 368) << 2.0 << 15.0 << 135.0 << openbox << true;
    QTest::newRow("1024 x 600 at 1.5")
        << desktop << QRect(0, 0, 683, 400) << 1.5 << 15.0 << 135.0 << openbox << true;
    QTest::newRow("1920 x 1080 at 3")
        << desktop << QRect(0, 0, 640, 360) << 3.0 << 15.0 << 135.0 << openbox << true;
    QTest::newRow("800 x 480") << desktop << QRect(0, 0, 800, 480) << 1.0 << 15.0 << 135.0
                               << openbox << true;
    QTest::newRow("640 x 480") << desktop << QRect(0, 0, 640, 480) << 1.0 << 15.0 << 135.0
                               << openbox << true;
    QTest::newRow("320 x 240") << desktop << QRect(0, 0, 320, 240) << 1.0 << 15.0 << 135.0
                               << openbox << true;
    QTest::newRow("320 x 240 at 1.25")
        << desktop << QRect(0, 0, 256, 192) << 1.25 << 15.0 << 135.0 << openbox << false;
    QTest::newRow("160 x 120") << desktop << QRect(0, 0, 160, 120) << 2.0 << 15.0 << 135.0
                               << openbox << false;
    QTest::newRow("a second screen, right of the first")
        << desktop << QRect(1024, 0, 640, 400) << 1.0 << 15.0 << 135.0 << openbox << true;
    QTest::newRow("a phone's page, upright")
        << page << QRect(0, 0, 390, 760) << 3.0 << 15.0 << 135.0 << pageFrame << true;
    QTest::newRow("a phone's page, on its side")
        << page << QRect(0, 0, 844, 320) << 3.0 << 15.0 << 135.0 << pageFrame << true;
    QTest::newRow("a tablet's page")
        << page << QRect(0, 60, 820, 1060) << 2.0 << 15.0 << 135.0 << pageFrame << true;
    QTest::newRow("a desktop browser's page")
        << page << QRect(0, 0, 1366, 633) << 1.0 << 15.0 << 135.0 << pageFrame << true;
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

    const WindowFit fit(clientTwips, room);
    const WindowFit::Window window = windowFor(fontTwipsPerPixel, 9.0, frame);
    const auto captionsFit = captionsWithin(captionRoom);
    const WindowFit::Fitted fitted = fit.fit(window, {available, ratio}, captionsFit);
    const QString where = describe(fitted);
    const QRect framed = fitted.geometry.marginsAdded(frame);
    const QSize client = fitted.scale.size(clientTwips.width(), clientTwips.height());
    QCOMPARE(fitted.geometry.size(), client + QSize(0, window.menuBarHeight));

    // The title bar always stands on the free area.
    QVERIFY2(framed.top() >= available.top() && framed.left() >= available.left(),
             qPrintable(where));
    if (!wholeWindow) {
        // Too small for the smallest window that still reads: that window, no smaller.
        QCOMPARE(fitted.scale.twipsPerPixel(), WindowFit::smallestTwipsPerPixel);
        return;
    }
    QVERIFY2(available.contains(framed), qPrintable(where));
    QVERIFY2(fitted.scale.twipsPerPixel() < WindowFit::smallestTwipsPerPixel, qPrintable(where));
    QVERIFY2(captionsFit(fitted.scale, fitted.captionPoints), qPrintable(where));

    const TwipScale larger = fitted.scale.withTwipsPerPixel(fitted.scale.twipsPerPixel() / 1.01);
    const QSize largerClient = larger.size(clientTwips.width(), clientTwips.height());
    const QSize room2 = available.size().shrunkBy(frame) - QSize(0, window.menuBarHeight);
    const bool largerFits =
        largerClient.width() <= room2.width() && largerClient.height() <= room2.height();
    if (room == WindowFit::Room::Page) {
        // A page's window is as large as fits it.
        QVERIFY2(!largerFits, qPrintable(where));
        return;
    }
    // A desktop's window keeps the size its font and captions ask for wherever that fits, and
    // is otherwise as large as fits.
    const bool natural = fitted.scale.twipsPerPixel() <= fontTwipsPerPixel + 1e-9;
    QVERIFY2(natural || !largerFits, qPrintable(where));
    QVERIFY2(captionsFit(fitted.scale, 9.0) || !natural, qPrintable(where));
    // The labels keep their own fonts at the size the desktop asks for, and shrink with a
    // smaller window.
    QCOMPARE(fitted.labelZoom, natural ? 1.0 : fontTwipsPerPixel / fitted.scale.twipsPerPixel());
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

QTEST_GUILESS_MAIN(WindowFitTest)
#include "tst_windowfit.moc"
