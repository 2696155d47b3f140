#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace glyphwise::testing {

// The portrait's drawings as the files hold them, and what a screen of a given ratio must show.
constexpr int portraitSide = 206;
constexpr int finestScale = 3;

inline QString renderingFile(int scale)
{
    return scale == 1 ? QStringLiteral(":/assets/professor.gif")
                      : QStringLiteral(":/assets/professor@%1x.gif").arg(scale);
}

inline QImage decoded(const QString& fileName)
{
    QImage image(fileName);
    if (image.isNull()) {
        qFatal("cannot decode %s", qPrintable(fileName));
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The portrait's side in device pixels for a side of its own on a screen of a ratio; past the
// finest drawing the painter enlarges it.
inline int screenSide(int side, qreal ratio)
{
    return qRound(side * std::min(ratio, qreal(finestScale)));
}

inline int screenSide(qreal ratio)
{
    return screenSide(portraitSide, ratio);
}

// The drawing made for a side in device pixels, if there is one.
inline bool isDrawnSide(int pixels)
{
    return pixels % portraitSide == 0 && pixels / portraitSide <= finestScale;
}

// A drawing resampled to the pixels with Lanczos' three-lobed filter, stretched by the shrink, as
// ImageMagick's `convert -filter Lanczos -resize` gives it (to a few grey levels; the same detail
// to 0.1 %). Each new pixel is the weighted mean of the drawing's pixels within three of its own
// widths.
inline QImage lanczosOf(int scale, int width, int height)
{
    const QImage drawing = decoded(renderingFile(scale));
    const int from = drawing.width();
    std::vector<double> grey;
    for (int y = 0; y < from; ++y) {
        for (int x = 0; x < from; ++x) {
            grey.push_back(qGray(drawing.pixel(x, y)));
        }
    }
    const auto kernel = [](double x) {
        const double angle = std::numbers::pi * x;
        if (x == 0) {
            return 1.0;
        }
        return std::abs(x) >= 3 ? 0.0 : 3 * std::sin(angle) * std::sin(angle / 3) / (angle * angle);
    };
    // The drawing's pixels a new one reaches along one direction, from the first, and each one's
    // weight.
    struct Reach
    {
        int first = 0;
        std::vector<double> weights;
    };
    const auto reachesFor = [&](int to) {
        const double step = double(from) / to;
        const double stretch = std::max(step, 1.0);
        std::vector<Reach> reaches(to);
        for (int i = 0; i < to; ++i) {
            const double centre = (i + 0.5) * step;
            const int first = std::max(0, int(centre - 3 * stretch) - 1);
            const int last = std::min(from - 1, int(centre + 3 * stretch) + 1);
            double sum = 0;
            for (int j = first; j <= last; ++j) {
                reaches[i].weights.push_back(kernel((j + 0.5 - centre) / stretch));
                sum += reaches[i].weights.back();
            }
            for (double& weight : reaches[i].weights) {
                weight /= sum;
            }
            reaches[i].first = first;
        }
        return reaches;
    };
    const std::vector<Reach> across = reachesFor(width);
    const std::vector<Reach> down = reachesFor(height);
    std::vector<double> rows(std::size_t(from) * width);
    for (int y = 0; y < from; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (std::size_t k = 0; k < across[x].weights.size(); ++k) {
                sum += across[x].weights[k] * grey[std::size_t(y) * from + across[x].first + k];
            }
            rows[std::size_t(y) * width + x] = sum;
        }
    }
    QImage resampled(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (std::size_t k = 0; k < down[y].weights.size(); ++k) {
                sum += down[y].weights[k] * rows[(down[y].first + k) * width + x];
            }
            const int level = std::clamp(int(std::lround(sum)), 0, 255);
            resampled.setPixel(x, y, qRgb(level, level, level));
        }
    }
    return resampled;
}

// The yardstick a viewer holds the portrait to: the finest drawing resampled with Lanczos' filter.
inline QImage lanczosOfFinest(int width, int height)
{
    return lanczosOf(finestScale, width, height);
}

// How much detail a picture holds: the mean length of its grey levels' gradient.
inline double detail(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y + 1 < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        const uchar* below = grey.constScanLine(y + 1);
        for (int x = 0; x + 1 < grey.width(); ++x) {
            sum += std::hypot(double(row[x + 1]) - row[x], double(below[x]) - row[x]);
        }
    }
    return sum / (double(grey.width() - 1) * (grey.height() - 1));
}

// The file drawn for a side in device pixels, or for any other side the smallest drawing that
// has as many pixels, or the finest, resampled with Lanczos' filter.
inline QImage expectedRendering(int pixels)
{
    if (isDrawnSide(pixels)) {
        return decoded(renderingFile(pixels / portraitSide));
    }
    const int scale = std::min((pixels + portraitSide - 1) / portraitSide, finestScale);
    return lanczosOf(scale, pixels, pixels);
}

// Empty when the picture is the drawing for its side: exactly the file where there is one of
// that side; else grey throughout and within a quarter of a grey level on average of the
// yardstick (which Qt's smooth scaling, a grey level off on average, is not).
inline QString renderingMismatch(const QImage& shown, const QImage& expected, bool exactly)
{
    if (shown.size() != expected.size()) {
        return QStringLiteral("%1 x %2 pixels, not %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    if (exactly) {
        return shown == expected ? QString() : QStringLiteral("not pixel-equal to the drawing");
    }
    qint64 difference = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                return QStringLiteral("a colour that is not grey at %1, %2").arg(x).arg(y);
            }
            difference += qAbs(qGray(p) - qGray(expected.pixel(x, y)));
        }
    }
    return 4 * difference < qint64(shown.width()) * shown.height()
               ? QString()
               : QStringLiteral("not the drawing resampled with Lanczos' filter");
}

inline QImage asRgb32(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Checks that Image1 shows the drawing for its side and ratio, filling it: as it holds it, and
// as it paints it, pixel for pixel where its device pixels are whole. Reports through Qt Test;
// the caller looks at QTest::currentTestFailed().
inline void verifyShowsRenderingFor(QLabel* image1, qreal ratio)
{
    const int side = image1->width();
    QCOMPARE(image1->height(), side);
    const QPixmap pixmap = image1->pixmap();
    const int pixels = screenSide(side, ratio);
    QCOMPARE(pixmap.size(), QSize(pixels, pixels));
    QCOMPARE(pixmap.devicePixelRatio(), qreal(pixels) / side);
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(side, side));
    const QImage expected = expectedRendering(pixels);
    const QString mismatch = renderingMismatch(asRgb32(pixmap), expected, isDrawnSide(pixels));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    if (qFuzzyCompare(side * ratio, qreal(pixels))) {
        const QString shown =
            renderingMismatch(asRgb32(image1->grab()), expected, isDrawnSide(pixels));
        QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("as painted: %1").arg(shown)));
    }
}

} // namespace glyphwise::testing
