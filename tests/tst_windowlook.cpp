// The window's own measures of the desktop: its twip-to-pixel scale from the
// font, on whole device pixels, and the readable shade of the chosen letter.

#include "CaptionRoom.h"
#include "FormDesign.h"
#include "SystemColours.h"
#include "TwipScale.h"
#include "WindowFit.h"

#include <QFont>
#include <QFontInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <cmath>
#include <memory>

using namespace glyphwise;

// Checks how the window turns a font into a twip-to-pixel scale, places controls with it, picks a
// readable letter colour and judges whether captions fit. Qt Test runs each slot ending in _data
// first, then calls the slot of the same name without that ending once per row, and QFETCH reads
// the row's columns by name and type. The small helpers convert the design's twips through a given
// TwipScale, so the geometry tests share one path from design to pixels. Tests that depend on a
// font skip their row where it is not installed, because measures from a substitute font would
// mean nothing.
class WindowLookTest : public QObject
{
    Q_OBJECT

private slots:
    void designScaleForSmallFonts_data();
    void designScaleForSmallFonts();
    void scaleGrowsWithTheFont_data();
    void scaleGrowsWithTheFont();
    void scaledControlsStillMeet();
    void edgesOnWholeDevicePixels_data();
    void edgesOnWholeDevicePixels();
    void chosenLetterColour_data();
    void chosenLetterColour();
    void buttonCaptionRoom_data();
    void buttonCaptionRoom();
    void frameCaptionRoom_data();
    void frameCaptionRoom();
    void designCaptionsFit_data();
    void designCaptionsFit();
};

namespace {

// Takes its position and size in twips straight from the design, so an expected rectangle in a
// test depends on the scale alone.
QRect rectAt(const TwipScale& scale, const FormDesign::Twips& twips)
{
    return scale.rect(twips.left, twips.top, twips.width, twips.height);
}

QRect letterButtonAt(const TwipScale& scale, int index)
{
    return rectAt(scale, FormDesign::letterButtonTwips(index));
}

// Converts the client area as a bare size, with no position; scaledControlsStillMeet compares this
// with the size of a rectangle placed at the origin.
QSize clientAt(const TwipScale& scale)
{
    return scale.size(FormDesign::clientWidth, FormDesign::clientHeight);
}

// Points may be fractional but must be above zero for setPointSizeF. The family is only a request:
// Qt substitutes another font without an error, so callers compare QFontInfo's family with the one
// they asked for.
QFont fontOf(const QString& family, qreal points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

} // namespace

// Two families and two sizes all expect the same scale, so the rows show that small fonts do not
// shrink the window below the design's size.
void WindowLookTest::designScaleForSmallFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::newRow("DejaVu Sans 8 pt") << "DejaVu Sans" << 8.0;
    QTest::newRow("DejaVu Sans 9 pt") << "DejaVu Sans" << 9.0;
    QTest::newRow("Cantarell 9 pt") << "Cantarell" << 9.0;
}

void WindowLookTest::designScaleForSmallFonts()
{
    QFETCH(QString, family);
    QFETCH(qreal, points);
    const QFont font = fontOf(family, points);
    // QFontInfo reports the font Qt really resolved, whereas QFont would just repeat the requested
    // name. QSKIP leaves the function, and with a data table it skips this row only.
    if (QFontInfo(font).family() != family) {
        QSKIP("the font is not installed");
    }
    const TwipScale scale = WindowFit::scaleForFont(font);
    // 15 twips to a pixel is the scale the pixel figures below rest on: a width of 161 pixels
    // stands for about 2415 twips.
    QCOMPARE(scale.twipsPerPixel(), 15.0);
    QCOMPARE(clientAt(scale), QSize(558, 403));
    QCOMPARE(rectAt(scale, FormDesign::command28.twips), QRect(336, 224, 161, 33));
}

void WindowLookTest::scaleGrowsWithTheFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("DejaVu Sans") << "DejaVu Sans";
    QTest::newRow("Cantarell") << "Cantarell";
}

void WindowLookTest::scaleGrowsWithTheFont()
{
    // Past the design's size the window grows about as fast as the font.
    QFETCH(QString, family);
    if (QFontInfo(fontOf(family, 11)).family() != family) {
        QSKIP("the font is not installed");
    }
    // Starting from the small fonts' scale makes the first pass check that 11 pt already enlarges
    // the window; after that each size must beat the one before it.
    double previous = 15.0;
    for (const qreal points : {11.0, 12.0, 14.0, 18.0}) {
        const double twipsPerPixel =
            WindowFit::scaleForFont(fontOf(family, points)).twipsPerPixel();
        // Fewer twips to a pixel means a larger window, so growth shows as a strictly falling
        // number.
        QVERIFY2(twipsPerPixel < previous, qPrintable(QString::number(points)));
        previous = twipsPerPixel;
    }
    // The bounds allow 18 pt a scale between 6 and 10 twips to a pixel, since 15 / 2.5 = 6 and 15
    // / 1.5 = 10.
    const double growth = 15.0 / WindowFit::scaleForFont(fontOf(family, 18)).twipsPerPixel();
    QVERIFY2(growth > 1.5 && growth < 2.5, qPrintable(QString::number(growth)));
}

void WindowLookTest::scaledControlsStillMeet()
{
    // Two neighbouring letter buttons keep one gap between
    // them at any scale, and the rows keep their pitch.
    for (const double twipsPerPixel : {15.0, 13.1, 11.7, 9.4}) {
        const TwipScale scale(twipsPerPixel);
        const QRect first = letterButtonAt(scale, 0);
        const QRect second = letterButtonAt(scale, 1);
        // Indexes count from zero, so lettersPerRow + 1 is the button directly below index 1. That
        // lets the next line compare the step across with the step down.
        const QRect eighth = letterButtonAt(scale, FormDesign::lettersPerRow + 1);
        // Edges are rounded to whole pixels, so the two pitches may differ by one pixel without
        // the grid being uneven.
        QVERIFY(qAbs((second.left() - first.left()) - (eighth.top() - second.top())) <= 1);
        // QRect::right() is the last pixel inside, left + width - 1. The first pixel outside is
        // right() + 1, and being strictly beyond it leaves a gap of at least one pixel.
        QVERIFY(second.left() > first.right() + 1);
        QCOMPARE(scale.rect(0, 0, FormDesign::clientWidth, FormDesign::clientHeight).size(),
                 clientAt(scale));
    }
}

// At the fractional ratios the menu bar ends between device pixels: 21 * 1.25 = 26.25, 23 * 1.5 =
// 34.5, 22 * 1.75 = 38.5 and 25 * 2.5 = 62.5. A scale that ignored the offset and aligned edges to
// the client area alone would therefore fail these rows.
void WindowLookTest::edgesOnWholeDevicePixels_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("menuBar");
    QTest::newRow("1") << 1.0 << 21;
    QTest::newRow("1.25") << 1.25 << 21;
    QTest::newRow("1.5") << 1.5 << 23;
    QTest::newRow("1.75") << 1.75 << 22;
    QTest::newRow("2") << 2.0 << 21;
    QTest::newRow("2.5") << 2.5 << 25;
}

void WindowLookTest::edgesOnWholeDevicePixels()
{
    // Every edge, counted from the window's corner above the menu bar, falls on a whole device
    // pixel, no further than the grid's half step from its twip place, and buttons that stand
    // side by side in twips keep equal widths and gaps.
    QFETCH(double, ratio);
    QFETCH(int, menuBar);
    for (const double twipsPerPixel : {15.0, 12.08, 9.4}) {
        const TwipScale plain(twipsPerPixel);
        // The offset is the client area's origin seen from the window's corner: nothing across,
        // the menu bar's height down. The scale still returns client coordinates, so the checks
        // below add menuBar to vertical edges only.
        const TwipScale scale = plain.onScreen(ratio, QPoint(0, menuBar));
        // True when a logical coordinate lands on a device pixel. At ratio 1.25, 4 gives 5.0 and
        // passes, while 5 gives 6.25 and fails. The small tolerance absorbs floating-point error.
        const auto whole = [ratio](int pixels) {
            const double device = pixels * ratio;
            return qAbs(device - std::round(device)) < 1e-6;
        };
        for (int index = 0; index < int(FormDesign::letterCaptions.size()); ++index) {
            const QRect placed = letterButtonAt(scale, index);
            const QRect plainly = letterButtonAt(plain, index);
            const QString where = QStringLiteral("button %1 at %2 twips to a pixel: %3,%4 %5x%6")
                                      .arg(index)
                                      .arg(twipsPerPixel)
                                      .arg(placed.x())
                                      .arg(placed.y())
                                      .arg(placed.width())
                                      .arg(placed.height());
            // The far edges are tested at right() + 1 and bottom() + 1, where the button really
            // ends. At ratio 1.5 with a menu bar of 23, a top of 1 passes because 24 * 1.5 = 36,
            // and a top of 0 fails at 34.5.
            QVERIFY2(whole(placed.left()) && whole(placed.right() + 1) &&
                         whole(placed.top() + menuBar) && whole(placed.bottom() + 1 + menuBar),
                     qPrintable(where));
            const int step = scale.pixelStep();
            // The comparison is with the plain scale's rectangle, which is itself in whole pixels
            // and not the exact twip place, so the bound here is a full step.
            QVERIFY2(qAbs(placed.left() - plainly.left()) <= step &&
                         qAbs(placed.bottom() - plainly.bottom()) <= step,
                     qPrintable(where));
        }
        const QRect first = letterButtonAt(scale, 0);
        const QRect second = letterButtonAt(scale, 1);
        const QRect third = letterButtonAt(scale, 2);
        QVERIFY(second.left() > first.right() + 1);
        // At ratio 1 a logical pixel is a device pixel, so fitting to the screen must change
        // nothing.
        if (ratio == 1.0) {
            QCOMPARE(rectAt(scale, FormDesign::command28.twips),
                     rectAt(plain, FormDesign::command28.twips));
        }
        // Two controls that meet in twips meet in pixels.
        constexpr int pitch = FormDesign::letterPitch;
        // The first rectangle's far edge and the second's near edge are the same twip position,
        // and must round to the same pixel whichever rectangle they belong to.
        QCOMPARE(scale.rect(0, 0, pitch, FormDesign::letterSide).right() + 1,
                 scale.rect(pitch, 0, pitch, FormDesign::letterSide).left());
        QVERIFY(qAbs((third.left() - second.left()) - (second.left() - first.left())) <=
                scale.pixelStep());
    }
}

// pureBlue tells whether plain blue already reads on the background and must come back unchanged;
// in the other rows a different shade is required.
void WindowLookTest::chosenLetterColour_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("pureBlue");
    QTest::newRow("Qt's light palette") << QColor(202, 202, 202) << true;
    QTest::newRow("white") << QColor(Qt::white) << true;
    QTest::newRow("Adwaita-dark") << QColor(53, 53, 53) << false;
    QTest::newRow("black") << QColor(Qt::black) << false;
    QTest::newRow("mid grey") << QColor(128, 128, 128) << false;
    QTest::newRow("dark blue") << QColor(0, 0, 96) << false;
}

void WindowLookTest::chosenLetterColour()
{
    QFETCH(QColor, background);
    QFETCH(bool, pureBlue);
    const QColor blue(0, 0, 255);
    const QColor shown = SystemColours::readableOn(blue, background);
    // 4.5 is the contrast this test counts as readable; the search for a nearer shade below uses
    // the same bound.
    QVERIFY2(SystemColours::contrastRatio(shown, background) >= 4.5, qPrintable(shown.name()));
    QCOMPARE(shown == blue, pureBlue);
    // Still a blue: the blue channel leads.
    QVERIFY2((shown.blue() > shown.red() && shown.blue() > shown.green()) || shown == Qt::white ||
                 shown == Qt::black,
             qPrintable(shown.name()));
    if (!pureBlue) {
        // Nearest: a shade one step nearer pure blue does not read.
        const bool lighter = shown.red() > 0;
        // Lighter shades keep blue at 255 and raise red and green together; darker ones keep those
        // at 0 and lower blue. One step back from (120, 120, 255) is (119, 119, 255), and from (0,
        // 0, 90) it is (0, 0, 91).
        const QColor nearer = lighter ? QColor(shown.red() - 1, shown.green() - 1, 255)
                                      : QColor(0, 0, std::min(255, shown.blue() + 1));
        QVERIFY2(SystemColours::contrastRatio(nearer, background) < 4.5, qPrintable(shown.name()));
    }
}

namespace {

// The captions' room is measured as Fusion gives it, in DejaVu Sans, which the build machines
// all have.
QFont captionFontOf(qreal points)
{
    return fontOf(QStringLiteral("DejaVu Sans"), points);
}

// Only the family is compared, so the size asked for here does not matter to the answer.
bool captionFontInstalled()
{
    return QFontInfo(captionFontOf(9)).family() == QStringLiteral("DejaVu Sans");
}

} // namespace

void WindowLookTest::buttonCaptionRoom_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QSize>("button");
    QTest::addColumn<bool>("fits");
    const QString draw = QStringLiteral("Press to for a new letter.");
    const QString ask = QStringLiteral("Ask ProfessorMarrowby.");
    QTest::newRow("Quit") << "Quit" << 9.0 << QSize(241, 33) << true;
    QTest::newRow("Quit in a tiny button") << "Quit" << 9.0 << QSize(20, 33) << false;
    QTest::newRow("the draw's caption, wrapped onto two lines")
        << draw << 9.0 << QSize(129, 57) << true;
    // Differs from the row above only in height, so the refusal comes from the wrapped lines'
    // height and not from the width.
    QTest::newRow("the draw's caption, two lines too high")
        << draw << 9.0 << QSize(129, 24) << false;
    QTest::newRow("Ask at the design's size") << ask << 9.0 << QSize(161, 33) << true;
    // A word too long for the button's width cannot wrap.
    QTest::newRow("Ask too narrow") << ask << 9.0 << QSize(100, 57) << false;
    QTest::newRow("a letter") << "W" << 9.0 << QSize(33, 33) << true;
    QTest::newRow("a letter of 30 pt") << "W" << 30.0 << QSize(33, 33) << false;
}

void WindowLookTest::buttonCaptionRoom()
{
    QFETCH(QString, caption);
    QFETCH(qreal, points);
    QFETCH(QSize, button);
    QFETCH(bool, fits);
    if (!captionFontInstalled()) {
        QSKIP("DejaVu Sans is not installed");
    }
    // The caller owns the style that create returns, hence the unique_ptr. Naming Fusion keeps the
    // margins the same whatever style the desktop uses.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(CaptionRoom::buttonCaptionFits(*fusion, captionFontOf(points), caption, button), fits);
}

void WindowLookTest::frameCaptionRoom_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("lineRoom");
    QTest::addColumn<bool>("fits");
    QTest::newRow("at the design's size") << 9.0 << QSize(129, 49) << 14.5 << true;
    QTest::newRow("too narrow for its caption") << 9.0 << QSize(80, 49) << 14.5 << false;
    // A line higher than the room the design gives it crowds the label below.
    QTest::newRow("a line too high") << 9.0 << QSize(129, 49) << 10.0 << false;
    // These are the first row's measures taken from 15 to 32 twips to a pixel: 129 * 15 / 32 is
    // about 60, 49 gives about 23 and 14.5 gives about 6.8.
    QTest::newRow("shrunk with the window") << 4.0 << QSize(60, 23) << 6.8 << true;
}

void WindowLookTest::frameCaptionRoom()
{
    QFETCH(qreal, points);
    QFETCH(QSize, frame);
    QFETCH(double, lineRoom);
    QFETCH(bool, fits);
    if (!captionFontInstalled()) {
        QSKIP("DejaVu Sans is not installed");
    }
    QCOMPARE(CaptionRoom::frameCaptionFits(captionFontOf(points),
                                           QStringLiteral("What Letter is this?"), frame, lineRoom),
             fits);
}

// Scale and font vary separately, so a row fits only when they keep step. From 9 to 12 pt the font
// grows 1.33 times, and going from 15 to 11 twips to a pixel grows the controls 1.36 times. At 32
// the controls shrink to 0.47 of their size, which 4 pt follows and 9 pt does not.
void WindowLookTest::designCaptionsFit_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("fits");
    QTest::newRow("the design's scale, 9 pt") << 15.0 << 9.0 << true;
    QTest::newRow("the design's scale, 12 pt") << 15.0 << 12.0 << false;
    QTest::newRow("grown for 12 pt") << 11.0 << 12.0 << true;
    QTest::newRow("the smallest window, 9 pt") << 32.0 << 9.0 << false;
    QTest::newRow("the smallest window, 4 pt") << 32.0 << 4.0 << true;
}

void WindowLookTest::designCaptionsFit()
{
    // The whole design's captions, every button and frame at its twips.
    QFETCH(double, twipsPerPixel);
    QFETCH(qreal, points);
    QFETCH(bool, fits);
    if (!captionFontInstalled()) {
        QSKIP("DejaVu Sans is not installed");
    }
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(CaptionRoom::captionsFit(*fusion, captionFontOf(points), TwipScale(twipsPerPixel)),
             fits);
}

// Supplies main with the application object that fonts and styles need before any slot runs. The
// class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(WindowLookTest)
#include "tst_windowlook.moc"
