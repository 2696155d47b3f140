/*
 * Collects Qt's messages while the application connects to its display. The constructor installs
 * holdMessage, which queues messages in one shared list; made() restores the earlier handler and
 * replays the list. A fatal message ends the process instead, with one line of its own or with
 * Qt's full output. The locale function stands apart and acts through the environment.
 */
#include "DisplayConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <utility>

#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

namespace glyphwise {

namespace {

// The context carries bare pointers, so the category is copied to outlive the call.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// A message handler is a plain function, so what it holds lives here.
QList<HeldMessage>& heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

bool saysNoDisplay(const QString& text)
{
    // The X11 and Wayland platform plugins' words for a display that does
    // not answer.
    return text.contains(QLatin1String("could not connect to display")) ||
           text.contains(QLatin1String("wl_display"));
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        heldMessages().append({type, QByteArray(context.category), text});
        return;
    }
    bool noDisplay = saysNoDisplay(text);
    for (const HeldMessage& held : std::as_const(heldMessages())) {
        // The fatal message may not mention the display itself, so the earlier ones are searched
        // too.
        noDisplay = noDisplay || saysNoDisplay(held.text);
    }
    if (noDisplay) {
        std::fputs("glyphwise: found no display to open its window on "
                   "(DISPLAY and WAYLAND_DISPLAY name none that answers)\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Anything else is Qt's to tell, as it would have told it.
    qInstallMessageHandler(nullptr);
    // Qt's default handler is back by now; otherwise these calls would land in holdMessage again.
    for (const HeldMessage& held : std::as_const(heldMessages())) {
        const QMessageLogContext heldContext(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, heldContext, held.text);
    }
    qt_message_output(type, context, text);
}

} // namespace

DisplayConnection::DisplayConnection()
    : previous_(qInstallMessageHandler(holdMessage))
{}

DisplayConnection::~DisplayConnection()
{
    made();
}

void DisplayConnection::made()
{
    // The destructor calls this too, so a second call must not touch the handler.
    if (done_) {
        return;
    }
    done_ = true;
    // Restored before the replay, or the messages would be queued again.
    qInstallMessageHandler(previous_);
    const QList<HeldMessage> messages = std::exchange(heldMessages(), {});
    for (const HeldMessage& held : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
}

void preferUtf8Locale()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        return; // the user's explicit choice for every category
    }
    std::setlocale(LC_ALL, "");
    const bool utf8 = QByteArray(nl_langinfo(CODESET)) == "UTF-8";
    const bool switchable = !utf8 && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    // Back to the locale a C program starts in; only the environment variable carries the choice
    // on.
    std::setlocale(LC_ALL, "C");
    if (switchable) {
        qputenv("LC_CTYPE", "C.UTF-8");
    }
#endif
}

} // namespace glyphwise
