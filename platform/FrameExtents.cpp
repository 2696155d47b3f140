/*
 * Learns the frame an X11 window manager will draw by sending it a request and blocking in a
 * nested event loop until the window's property changes or the time limit passes. The request goes
 * to the root window as a client message; the native event filter spots the property change and
 * ends the loop, and the property is then read. The filter and the waiting method share the window
 * id, the awaited atom, the answered flag and the loop pointer. Without xcb support the helpers do
 * nothing, and an atom of 0 skips the wait.
 */
#include "FrameExtents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#if QT_CONFIG(xcb)
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>
#endif

namespace glyphwise {

namespace {

// A window manager that offers the request answers it at once; a loaded machine may take a while
// to schedule it.
constexpr int longestWaitMs = 3000;

#if QT_CONFIG(xcb)
// The caller owns each xcb reply and must free it. A failed request gives a null reply, for which
// the deleter is not run.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Null where the application runs on another platform than X11, even in a build with xcb.
xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create an atom for a new name, so none comes back only when the
    // request itself fails.
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Whether the window manager names the request among the hints it supports.
bool offered(xcb_connection_t* connection, xcb_atom_t request)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, rootOf(connection),
                                                atomNamed(connection, "_NET_SUPPORTED"),
                                                XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    // A property that is not set still gives a reply, with format 0, so the null test alone would
    // not catch it.
    if (reply == nullptr || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 40 bytes hold 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// Sends the request for a window; the atom of the property that will answer it, none where no
// window manager offers the request.
quint32 sendRequest(WId window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !offered(connection, request)) {
        return XCB_ATOM_NONE;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = request;
    // The event names our window but is sent to the root, where these masks deliver it to the
    // window manager.
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return atomNamed(connection, "_NET_FRAME_EXTENTS");
}

bool changesProperty(const QByteArray& eventType, const void* message, WId window, quint32 property)
{
    // The type name is tested first because the cast holds only for xcb events. The mask drops the
    // bit that marks an event sent by a client: 156 counts as 28, a property change.
    if (eventType != "xcb_generic_event_t" ||
        (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) !=
            XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    return change->window == xcb_window_t(window) && change->atom == property;
}

std::optional<QMargins> readExtents(WId window, quint32 property)
{
    xcb_connection_t* connection = x11Connection();
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window), property,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (reply == nullptr || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * int(sizeof(uint32_t))) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle two swap: 2, 3, 24, 4 becomes
    // QMargins(2, 24, 3, 4).
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}
#else
quint32 sendRequest(WId /*window*/)
{
    return 0;
}

bool changesProperty(const QByteArray& /*eventType*/, const void* /*message*/, WId /*window*/,
                     quint32 /*property*/)
{
    return false;
}

std::optional<QMargins> readExtents(WId /*window*/, quint32 /*property*/)
{
    return std::nullopt;
}
#endif

} // namespace

FrameExtents::FrameExtents(QObject* parent)
    : QObject(parent)
{}

FrameExtents::~FrameExtents()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameExtents::learnBeforeMapped(QWindow* window)
{
    if (window == nullptr) {
        return false;
    }
    // winId() creates the native window if there is none yet, which gives the request an id to
    // name without mapping the window.
    window_ = window->winId();
    answered_ = false;
    // Installed before the request goes out, so that the filter is in place whenever the answer is
    // delivered.
    QCoreApplication::instance()->installNativeEventFilter(this);
    extentsAtom_ = sendRequest(window_);
    if (extentsAtom_ != 0) {
        // The answer comes as a change of the window's property, delivered by the event loop.
        QEventLoop waiting;
        waiting_ = &waiting;
        // With the loop as its context, the timer is dropped if the loop is destroyed first.
        QTimer::singleShot(longestWaitMs, &waiting, &QEventLoop::quit);
        // A quit that came before exec() would be lost, and the loop would then sit out the whole
        // limit.
        if (!answered_) {
            waiting.exec(QEventLoop::ExcludeUserInputEvents);
        }
        // Cleared before the loop goes out of scope, so that the filter cannot call a destroyed
        // one.
        waiting_ = nullptr;
        known_ = readExtents(window_, extentsAtom_);
    }
    QCoreApplication::instance()->removeNativeEventFilter(this);
    return known_.has_value();
}

bool FrameExtents::nativeEventFilter(const QByteArray& eventType, void* message,
                                     qintptr* /*result*/)
{
    if (extentsAtom_ != 0 && changesProperty(eventType, message, window_, extentsAtom_)) {
        answered_ = true;
        if (waiting_ != nullptr) {
            waiting_->quit();
        }
    }
    // The change is only observed; false lets Qt handle the event as well.
    return false;
}

} // namespace glyphwise
