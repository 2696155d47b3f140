#include "BridgeKeyCopies.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace glyphwise {

namespace {

// Qt's AT-SPI bridge holds every key from the window system until the screen
// reader answers, or 100 ms pass, and then sends a copy of it to the window
// the key came to. The window passes the copy on to its focus, and Qt tries
// the shortcuts again first, for a key press the window system did not send.
// The menu bar opens on Alt let go after a shortcut try of Alt; it sees the
// real press (the shortcuts are tried before the bridge holds it) and the
// real release (it watches for that ahead of the bridge). So when the screen
// reader answers after the user let go of Alt, the copies tap Alt a second
// time and the menu bar closes as soon as it opened. The real press has been
// through the shortcuts already: its copy goes to the focus as a plain key.
class BridgeKeyCopies final : public QObject
{
public:
    explicit BridgeKeyCopies(QCoreApplication& application)
        : QObject(&application)
    {
        application.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // The window system sends its keys to a window too, but as its own.
            const int key = static_cast<const QKeyEvent*>(event)->key();
            passingOnCopyOfAlt_ = watched->isWindowType() && !event->spontaneous() &&
                                  (key == Qt::Key_Alt || key == Qt::Key_Meta);
        } else if (event->type() == QEvent::ShortcutOverride && passingOnCopyOfAlt_) {
            passingOnCopyOfAlt_ = false;
            event->accept(); // the focus takes it as a key, not as a shortcut
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Between the copy's arrival at the window and its shortcut try.
    bool passingOnCopyOfAlt_ = false;
};

} // namespace

void countAltOncePerTap(QCoreApplication& application)
{
    new BridgeKeyCopies(application); // the application owns it
}

} // namespace glyphwise
