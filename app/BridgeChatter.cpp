#include "BridgeChatter.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace glyphwise {

namespace {

// A message handler is a plain function, so the handler it passes on to
// (Qt's own, or the one installed before) lives here.
QtMessageHandler& passedOnTo()
{
    static QtMessageHandler next = nullptr;
    return next;
}

// Qt's AT-SPI bridge logs its side of the talk with a screen reader: the
// requests it cannot answer (Orca asking after objects of a closed box, a new
// registry's calls, "qt.accessibility.atspi: ...") and the screen reader's
// replies to keys that came late, which Qt 6.4 writes without a category: a
// reply that did not come in time ("QSpiApplication::keyEventError ..."; the
// bridge then sends on every key it holds), and one that comes after that,
// for a key no longer held ("QSpiApplication::notifyKeyboardListenerCallback
// with no queued key called"). Orca gets hundreds of them out of a turn; none
// is about the program, and a desktop program's standard error is its user's
// terminal or journal.
bool isBridgeChatter(const QMessageLogContext& context, const QString& text)
{
    return QByteArray(context.category) == "qt.accessibility.atspi" ||
           text.startsWith(QLatin1String("QSpiApplication::keyEventError")) ||
           text == QLatin1String(
                       "QSpiApplication::notifyKeyboardListenerCallback with no queued key called");
}

void passOnAllButBridgeChatter(QtMsgType type, const QMessageLogContext& context,
                               const QString& text)
{
    if (type != QtFatalMsg && isBridgeChatter(context, text)) {
        return;
    }
    if (passedOnTo() != nullptr) {
        passedOnTo()(type, context, text);
    }
}

} // namespace

void quietAccessibilityBridge()
{
    passedOnTo() = qInstallMessageHandler(passOnAllButBridgeChatter);
}

} // namespace glyphwise
