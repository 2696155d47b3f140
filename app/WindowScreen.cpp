#include "WindowScreen.h"

#include "FrameExtents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace glyphwise {

WindowScreen::WindowScreen(QWidget* window)
    : QObject(window)
    , window_(window)
    , extents_(new FrameExtents(this))
{}

QScreen* WindowScreen::screen(QPoint opening) const
{
    if (window_->isVisible()) {
        return window_->screen();
    }
    QScreen* found = QGuiApplication::screenAt(opening);
    return found != nullptr ? found : QGuiApplication::primaryScreen();
}

QMargins WindowScreen::frame() const
{
    const QWindow* handle = window_->windowHandle();
    const QMargins known = handle != nullptr ? handle->frameMargins() : QMargins();
    if (!known.isNull()) {
        return known;
    }
    // Where the window manager could not be asked before the window was mapped, known only once
    // it has framed the window; until then, a guess.
    return extents_->known().value_or(guessedFrame(window_));
}

bool WindowScreen::learnFrameBeforeShown()
{
    if (frameAsked_) {
        return false;
    }
    frameAsked_ = true;
    window_->winId();
    return extents_->learnBeforeMapped(window_->windowHandle());
}

QMargins WindowScreen::guessedFrame(const QWidget* window)
{
    const QStyle* style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, titleBar + border, border, border};
}

void WindowScreen::fitted(const QMargins& frame, const QScreen* screen)
{
    fittedFrame_ = frame;
    fittedScreen_ = screen;
}

void WindowScreen::windowShown()
{
    QWindow* handle = window_->windowHandle();
    if (handle != nullptr && !windowWatch_) {
        handle->installEventFilter(this);
        windowWatch_ = connect(handle, &QWindow::screenChanged, this, &WindowScreen::screenChanged);
        watchScreen(handle->screen());
    }
    // Shown where it was fitted, with the frame it was fitted for, the window stands as it is.
    if (frame() != fittedFrame_ || (handle != nullptr && handle->screen() != fittedScreen_)) {
        emit changed();
    }
}

bool WindowScreen::eventFilter(QObject* watched, QEvent* event)
{
    // On X11 the frame is known by the time the window is first exposed.
    if (event->type() == QEvent::Expose && window_->isVisible() && frame() != fittedFrame_) {
        fittedFrame_ = frame();
        QMetaObject::invokeMethod(this, &WindowScreen::frameKnown, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void WindowScreen::watchScreen(const QScreen* screen)
{
    disconnect(screenWatch_);
    if (screen != nullptr) {
        screenWatch_ =
            connect(screen, &QScreen::availableGeometryChanged, this, &WindowScreen::changed);
    }
}

void WindowScreen::screenChanged(QScreen* screen)
{
    watchScreen(screen);
    if (window_->isVisible()) {
        emit changed();
    }
}

} // namespace glyphwise
