#include "Fakes.h"
#include "Form1.h"
#include "PortraitRenderings.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace glyphwise;
using glyphwise::testing::decoded;
using glyphwise::testing::detail;
using glyphwise::testing::FakeServices;
using glyphwise::testing::lanczosOfFinest;
using glyphwise::testing::portraitSide;
using glyphwise::testing::renderingFile;
using glyphwise::testing::screenSide;
using glyphwise::testing::verifyShowsRenderingFor;

// The portrait as the window shows it. CTest runs this suite once for each of several
// QT_SCALE_FACTOR values, so the window meets 1x, 2x, 3x and the fractional device pixel ratios
// of common screens.
namespace {

// The ratio the test environment asks for; 1 without QT_SCALE_FACTOR.
qreal requestedRatio()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

// The mean of each scale x scale block: a rendering brought down to 1x.
QImage averagedDown(const QImage& image, int scale)
{
    QImage small(portraitSide, portraitSide, QImage::Format_RGB32);
    for (int y = 0; y < portraitSide; ++y) {
        for (int x = 0; x < portraitSide; ++x) {
            int sum = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    sum += qGray(image.pixel(x * scale + dx, y * scale + dy));
                }
            }
            const int grey = (sum + scale * scale / 2) / (scale * scale);
            small.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return small;
}

// The side nearest to this one that covers whole device pixels at the ratio.
int wholeSideNear(int side, qreal ratio)
{
    for (int off = 0; off < 8; ++off) {
        for (const int candidate : {side - off, side + off}) {
            if (qFuzzyCompare(candidate * ratio, qreal(qRound(candidate * ratio)))) {
                return candidate;
            }
        }
    }
    return side;
}

} // namespace

class PortraitTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void portraitShowsTheDrawingForItsSize_data();
    void portraitShowsTheDrawingForItsSize();
    void renderingsArePlainGreyGif87a_data();
    void renderingsArePlainGreyGif87a();
    void renderingsAreOnePortrait_data();
    void renderingsAreOnePortrait();

private:
    std::unique_ptr<FakeServices> fakes_;
    std::unique_ptr<Form1> form_;
};

void PortraitTest::init()
{
    fakes_ = std::make_unique<FakeServices>();
    form_ = std::make_unique<Form1>(fakes_->services());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void PortraitTest::cleanup()
{
    form_.reset();
    fakes_.reset();
}

void PortraitTest::portraitShowsTheDrawingForItsSize_data()
{
    // The side the window gives the portrait, or 0 for the one it places it at.
    QTest::addColumn<int>("side");
    QTest::newRow("as the window places it") << 0;
    QTest::newRow("window grown for a large font") << 258;
    QTest::newRow("window shrunk to a small screen") << 150;
    QTest::newRow("window shrunk to a smaller screen") << 120;
}

void PortraitTest::portraitShowsTheDrawingForItsSize()
{
    // Whatever its size, the portrait shows the drawing made for it or else the finest drawing
    // resampled with Lanczos' filter, and holds nine tenths of the detail of that yardstick as a
    // viewer sees it: the window's pixels, the outermost two aside.
    QFETCH(int, side);
    const qreal ratio = requestedRatio();
    QCOMPARE(form_->devicePixelRatio(), ratio);
    auto* image1 = form_->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image1 != nullptr);
    if (side > 0) {
        // As the window does, a side whose edges fall on whole device pixels.
        const int whole = wholeSideNear(side, ratio);
        image1->setGeometry(QRect(image1->pos(), QSize(whole, whole)));
        QCOMPARE(image1->pixmap().width(), screenSide(whole, ratio));
    }
    QImage shown = image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1.0);
    const QRect inner(QPoint(2, 2), shown.size() - QSize(4, 4));
    const double shownDetail = detail(shown.copy(inner));
    const double bestDetail = detail(lanczosOfFinest(shown.width(), shown.height()).copy(inner));
    qInfo("portrait %d px at ratio %g, %dx%d device pixels: detail %.2f, the finest drawing "
          "resampled with Lanczos' filter %.2f (%.3f)",
          image1->width(), ratio, shown.width(), shown.height(), shownDetail, bestDetail,
          shownDetail / bestDetail);
    QVERIFY2(shownDetail >= 0.9 * bestDetail, qPrintable(QStringLiteral("detail %1 against %2")
                                                             .arg(shownDetail, 0, 'f', 2)
                                                             .arg(bestDetail, 0, 'f', 2)));
    verifyShowsRenderingFor(image1, ratio);
}

void PortraitTest::renderingsArePlainGreyGif87a_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
}

void PortraitTest::renderingsArePlainGreyGif87a()
{
    QFETCH(int, scale);
    QFile file(renderingFile(scale));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray gif = file.readAll();
    const auto byte = [&gif](qsizetype at) { return static_cast<unsigned char>(gif.at(at)); };
    const auto word = [&byte](qsizetype at) { return byte(at) | (byte(at + 1) << 8); };
    const int pixels = portraitSide * scale;

    QCOMPARE(gif.left(6), QByteArray("GIF87a"));
    QCOMPARE(word(6), pixels);
    QCOMPARE(word(8), pixels);
    QCOMPARE(byte(10), 0xF7); // global table of 256 entries, 8 bits a colour
    for (int i = 0; i < 256; ++i) {
        const qsizetype entry = 13 + 3 * i;
        QVERIFY(byte(entry) == i && byte(entry + 1) == i && byte(entry + 2) == i);
    }
    qsizetype at = 13 + 3 * 256;
    QCOMPARE(byte(at), ','); // straight into the one image: no extension blocks
    QCOMPARE(word(at + 1), 0);
    QCOMPARE(word(at + 3), 0);
    QCOMPARE(word(at + 5), pixels);
    QCOMPARE(word(at + 7), pixels);
    QCOMPARE(byte(at + 9), 0); // no local table, not interlaced
    at += 11;                  // past the descriptor and the LZW code size
    while (byte(at) != 0) {
        at += 1 + byte(at);
    }
    QCOMPARE(at + 2, gif.size());
    QCOMPARE(byte(at + 1), ';');

    const QImage image = decoded(renderingFile(scale));
    QCOMPARE(image.size(), QSize(pixels, pixels));
}

void PortraitTest::renderingsAreOnePortrait_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
}

void PortraitTest::renderingsAreOnePortrait()
{
    // Each larger rendering, averaged back down, is the 1x picture up to its film grain: a
    // stale or different drawing differs by far more.
    QFETCH(int, scale);
    const QImage small = decoded(renderingFile(1));
    const QImage down = averagedDown(decoded(renderingFile(scale)), scale);
    qint64 difference = 0;
    int largest = 0;
    for (int y = 0; y < portraitSide; ++y) {
        for (int x = 0; x < portraitSide; ++x) {
            const int d = qAbs(qGray(small.pixel(x, y)) - qGray(down.pixel(x, y)));
            difference += d;
            largest = std::max(largest, d);
        }
    }
    const double mean = double(difference) / (portraitSide * portraitSide);
    QVERIFY2(mean < 2.0, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
    QVERIFY2(largest < 10, qPrintable(QStringLiteral("largest difference %1").arg(largest)));
}

QTEST_MAIN(PortraitTest)
#include "tst_portrait.moc"
