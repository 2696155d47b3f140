#include "Portrait.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QtMath>

#include <algorithm>

namespace glyphwise {

namespace {

constexpr int largestScale = 3;

// The portrait's side in device pixels on a screen of this ratio; beyond the largest drawing the
// painter enlarges it.
int screenSide(qreal devicePixelRatio)
{
    return qRound(Portrait::side * std::min(devicePixelRatio, qreal(largestScale)));
}

// A screen gets the drawing that fills its pixels. Decoded straight from its file rather than
// through the pixmap cache, so that a drawing the window has left behind does not stay in memory.
QPixmap renderingFor(qreal devicePixelRatio)
{
    const int scale = std::clamp(qCeil(devicePixelRatio - 0.001), 1, largestScale);
    QImage image(scale == 1 ? QStringLiteral(":/assets/professor.gif")
                            : QStringLiteral(":/assets/professor@%1x.gif").arg(scale));
    const int pixels = screenSide(devicePixelRatio);
    if (pixels < image.width()) {
        // Between two drawings (a fractional ratio): shrink the larger one smoothly rather than
        // let painting sample it.
        image = image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(qreal(pixmap.width()) / Portrait::side);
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

Portrait::Portrait(QWidget* parent)
    : QLabel(parent)
{
    // Before the window is shown this is the ratio of the screen it opens on, as far as Qt knows;
    // at 1x only the small file is ever decoded.
    setPixmap(renderingFor(devicePixelRatio()));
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
    if (pixmap().width() != screenSide(ratio)) {
        setPixmap(renderingFor(ratio));
    }
}

} // namespace glyphwise
