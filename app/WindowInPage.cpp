#include "WindowInPage.h"

#include "WindowFit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace glyphwise {

WindowInPage::WindowInPage(QWidget* window)
    : QObject(window)
    , window_(window)
{
    window_->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window_->installEventFilter(this);
}

bool WindowInPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::Move) {
            keepOnPage();
        } else if (event->type() == QEvent::WindowStateChange && window_->isMaximized()) {
            // A double click on the title bar still asks for it; the state is mended once the
            // change has been delivered.
            QMetaObject::invokeMethod(this, &WindowInPage::undoMaximise, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowInPage::keepOnPage()
{
    const QScreen* page = window_->screen();
    if (page == nullptr || window_->isMaximized()) {
        return;
    }
    // Moved back at once, within the same move: the frame is never drawn off the page.
    const QRect frame = window_->frameGeometry();
    const QRect kept = WindowFit::within(frame, page->availableGeometry());
    if (kept.topLeft() != frame.topLeft()) {
        window_->move(kept.topLeft());
    }
}

void WindowInPage::undoMaximise()
{
    window_->setWindowState(window_->windowState() & ~Qt::WindowMaximized);
}

} // namespace glyphwise
