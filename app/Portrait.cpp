#include "Portrait.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace glyphwise {

namespace {

constexpr int largestScale = 3;

// The portrait's side in device pixels for a widget of this side on a screen of this ratio;
// beyond the largest drawing the painter enlarges it.
int screenSide(int side, qreal devicePixelRatio)
{
    return qRound(side * std::min(devicePixelRatio, qreal(largestScale)));
}

QString drawingFile(int scale)
{
    return scale == 1 ? QStringLiteral(":/assets/professor.gif")
                      : QStringLiteral(":/assets/professor@%1x.gif").arg(scale);
}

// Lanczos' windowed sinc of three lobes.
double lanczos(double x)
{
    constexpr double lobes = 3;
    if (x == 0) {
        return 1;
    }
    if (std::abs(x) >= lobes) {
        return 0;
    }
    const double angle = std::numbers::pi * x;
    return lobes * std::sin(angle) * std::sin(angle / lobes) / (angle * angle);
}

// What each pixel of a resampled line takes from the line it comes from: the same number of
// taps for every pixel, from its first one on, with weights that together make one.
struct Filter
{
    int taps = 0;
    std::vector<int> first;
    // Tap k of pixel i at k * pixels + i, so that one tap of every pixel can be added in one go.
    std::vector<float> weights;

    float weight(int tap, int pixel) const
    {
        return weights[std::size_t(tap) * first.size() + pixel];
    }
};

// The filter for a line of `to` pixels resampled from one of `from`. Shrinking stretches it over
// as many source pixels as one pixel covers, so that the detail finer than the new pixels is left
// out rather than folded back as moiré.
Filter lanczosFilter(int from, int to)
{
    const double step = double(from) / to;
    const double stretch = std::max(step, 1.0);
    Filter filter;
    filter.taps = std::min(from, int(std::ceil(6 * stretch)) + 1);
    filter.first.resize(to);
    filter.weights.resize(std::size_t(to) * filter.taps);
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * step;
        // Near the edges the taps stop at the line's ends; what they reach still sums to one.
        const int first =
            std::clamp(int(std::ceil(centre - 3 * stretch - 0.5)), 0, from - filter.taps);
        std::vector<double> weights(filter.taps);
        double sum = 0;
        for (int k = 0; k < filter.taps; ++k) {
            weights[k] = lanczos((first + k + 0.5 - centre) / stretch);
            sum += weights[k];
        }
        filter.first[i] = first;
        for (int k = 0; k < filter.taps; ++k) {
            filter.weights[std::size_t(k) * to + i] = float(weights[k] / sum);
        }
    }
    return filter;
}

// The sums over the taps of `count` neighbouring pixels' shares, share(tap, pixel), into sums.
// Up to `block` pixels at a time each keep a running sum of their own, so that the processor
// adds them at once rather than one after the other.
template <int block, typename Share>
void sumTaps(int taps, int count, float* sums, const Share& share)
{
    if (count == block) {
        std::array<float, block> running{};
        for (int k = 0; k < taps; ++k) {
            for (int j = 0; j < block; ++j) {
                running[j] += share(k, j);
            }
        }
        std::copy(running.begin(), running.end(), sums);
        return;
    }
    for (int j = 0; j < count; ++j) {
        float running = 0;
        for (int k = 0; k < taps; ++k) {
            running += share(k, j);
        }
        sums[j] = running;
    }
}

// A grey picture resampled to pixels x pixels with Lanczos' filter, down and then across, one
// new row at a time, as a viewer's best resampling would show it.
QImage lanczosResampled(const QImage& grey, int pixels)
{
    const int from = grey.width();
    const Filter filter = lanczosFilter(from, pixels);
    std::vector<const uchar*> rows(filter.taps);
    std::vector<float> down(from);
    std::vector<float> across(pixels);
    QImage resampled(pixels, pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels; ++y) {
        for (int k = 0; k < filter.taps; ++k) {
            rows[k] = grey.constScanLine(filter.first[y] + k);
        }
        // Down, a row's neighbouring pixels side by side in the processor's vectors.
        constexpr int downBlock = 32;
        for (int x = 0; x < from; x += downBlock) {
            sumTaps<downBlock>(
                filter.taps, std::min(downBlock, from - x), down.data() + x,
                [&](int k, int j) { return filter.weight(k, y) * float(rows[k][x + j]); });
        }
        // Across, where each pixel's taps start at a place of their own.
        constexpr int acrossBlock = 8;
        for (int x = 0; x < pixels; x += acrossBlock) {
            sumTaps<acrossBlock>(filter.taps, std::min(acrossBlock, pixels - x), across.data() + x,
                                 [&](int k, int j) {
                                     return filter.weight(k, x + j) * down[filter.first[x + j] + k];
                                 });
        }
        auto* out = reinterpret_cast<QRgb*>(resampled.scanLine(y));
        for (int x = 0; x < pixels; ++x) {
            const int level = int(std::clamp(across[x], 0.0F, 255.0F) + 0.5F);
            out[x] = qRgb(level, level, level);
        }
    }
    return resampled;
}

// The drawing's grey levels, a byte a pixel. Its file holds them as indices into a colour table
// whose entry i is grey i, so that the decoded picture is already its levels.
QImage greyLevels(QImage drawing)
{
    const QList<QRgb> table = drawing.colorTable();
    bool levels = drawing.format() == QImage::Format_Indexed8 && table.size() == 256;
    for (int i = 0; levels && i < 256; ++i) {
        levels = table[i] == qRgb(i, i, i);
    }
    if (levels && drawing.reinterpretAsFormat(QImage::Format_Grayscale8)) {
        return drawing;
    }
    if (drawing.depth() != 32) {
        return drawing.convertToFormat(QImage::Format_Grayscale8);
    }
    // Qt's GIF reader gives 32-bit pixels. Qt's own conversion to grey goes through a colour
    // transform, several times slower than the picture's resampling; a grey pixel's level is
    // any of its channels, which qGray gives exactly.
    QImage levelsOnly(drawing.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < drawing.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        uchar* out = levelsOnly.scanLine(y);
        std::transform(in, in + drawing.width(), out,
                       [](QRgb pixel) { return static_cast<uchar>(qGray(pixel)); });
    }
    return levelsOnly;
}

// The drawing for a side in device pixels: the drawing of that side where there is one, else the
// smallest that has as many pixels or more, resampled to it (which keeps as much detail as the
// finest resampled, and decodes no more than the screen needs). Decoded straight from its file
// rather than through the pixmap cache, so that a drawing the window has left behind does not
// stay in memory.
QPixmap renderingFor(int side, qreal devicePixelRatio)
{
    const int pixels = screenSide(side, devicePixelRatio);
    if (pixels < 1) {
        return {};
    }
    const int scale = std::clamp((pixels + Portrait::side - 1) / Portrait::side, 1, largestScale);
    QImage image(drawingFile(scale));
    if (pixels != image.width()) {
        // Qt's smooth scaling averages the pixels a new one covers, which loses a tenth of the
        // detail or more; Lanczos' filter keeps what the new pixels can hold.
        image = lanczosResampled(greyLevels(std::move(image)), pixels);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(qreal(pixmap.width()) / side);
    return pixmap;
}

// A move to another screen reaches every widget of the window, and from Qt 6.6 so does a new
// ratio of the same screen. Before 6.6 a screen's new scale only shows at the next paint, which
// repaints the whole window, so each paint looks as well.
constexpr bool mayChangeRatio(QEvent::Type type)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (type == QEvent::DevicePixelRatioChange) {
        return true;
    }
#endif
    return type == QEvent::ScreenChangeInternal || type == QEvent::Paint;
}

} // namespace

Portrait::Portrait(const QRect& geometry, QWidget* parent)
    : QLabel(parent)
{
    // The drawing is decoded when the portrait is first shown, at its size and ratio then, so
    // that a window that fits itself to its screen before showing decodes it once; at 1x and the
    // design's size only the small file is ever decoded.
    setGeometry(geometry);
}

bool Portrait::event(QEvent* event)
{
    if (mayChangeRatio(event->type())) {
        followShownSize();
    }
    return QLabel::event(event);
}

void Portrait::resizeEvent(QResizeEvent* event)
{
    // A hidden window still fitting itself may have its layout send the resize events early (to
    // render a control, say), and resize the portrait again after; its drawing waits for the show.
    if (window()->isVisible()) {
        followShownSize();
    }
    QLabel::resizeEvent(event);
}

void Portrait::followShownSize()
{
    // One comparison on every paint; the drawing is made again only when it must change.
    const qreal ratio = devicePixelRatio();
    if (pixmap().width() != screenSide(width(), ratio)) {
        setPixmap(renderingFor(width(), ratio));
    }
}

} // namespace glyphwise
