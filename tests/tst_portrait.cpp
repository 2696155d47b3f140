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
using glyphwise::testing::FakeServices;
using glyphwise::testing::portraitSide;
using glyphwise::testing::renderingFile;
using glyphwise::testing::verifyShowsRenderingFor;

// The portrait as the window shows it. CTest runs this suite once for each of several
// QT_SCALE_FACTOR values, so the window meets 1x, 2x, 3x and a fractional device pixel ratio.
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

} // namespace

class PortraitTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowShowsTheRenderingForItsScreen();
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

void PortraitTest::windowShowsTheRenderingForItsScreen()
{
    const qreal ratio = requestedRatio();
    QCOMPARE(form_->devicePixelRatio(), ratio);

    auto* image1 = form_->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image1 != nullptr);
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
