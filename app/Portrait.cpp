#include "Portrait.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QtMath>

#include <algorithm>

namespace glyphwise {

namespace {

constexpr int largestScale = 3;

// The portrait's side in device pixels for a widget of this side on a screen of this ratio;
// beyond the largest drawing the painter enlarges it.
int screenSide(int side, qreal devicePixelRatio)
{
    return qRound(side * std::min(devicePixelRatio, qreal(largestScale)));
}

// A screen gets a drawing that fills its pixels, resampled to them where it is not of their size,
// so that the painter shows it pixel for pixel. Decoded straight from its file rather than
// through the pixmap cache, so that a drawing the window has left behind does not stay in memory.
QPixmap renderingFor(int side, qreal devicePixelRatio)
{
    const int pixels = screenSide(side, devicePixelRatio);
    // A drawing of the screen's own scale, or else the finest, which keeps the most of its
    // detail when shrunk: the next larger one, shrunk, loses a tenth of it or more.
    const bool ownScale = pixels == Portrait::side * qRound(devicePixelRatio);
    const int scale =
        ownScale ? std::clamp(qRound(devicePixelRatio), 1, largestScale) : largestScale;
    QImage image(scale == 1 ? QStringLiteral(":/assets/professor.gif")
                            : QStringLiteral(":/assets/professor@%1x.gif").arg(scale));
    if (pixels != image.width() && pixels <= Portrait::side * largestScale) {
        // Between two drawings (a fractional ratio, or a side a little off the drawings' own):
        // resample smoothly once here rather than let painting sample it.
        image = image.convertToFormat(QImage::Format_RGB32)
                    .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    setGeometry(geometry);
    // Before the window is shown this is the ratio of the screen it opens on, as far as Qt knows;
    // at 1x only the small file is ever decoded.
    setPixmap(renderingFor(width(), devicePixelRatio()));
}

bool Portrait::event(QEvent* event)
{
    if (mayChangeRatio(event->type())) {
        followDevicePixelRatio();
    }
    return QLabel::event(event);
}

void Portrait::followDevicePixelRatio()
{
    // One comparison on every paint; the file is decoded only when the drawing must change.
    const qreal ratio = devicePixelRatio();
    if (pixmap().width() != screenSide(width(), ratio)) {
        setPixmap(renderingFor(width(), ratio));
    }
}

} // namespace glyphwise
