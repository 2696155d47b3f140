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

// A window manager that offers the request answers it at once; a loaded machine may take it a
// while to be scheduled.
constexpr int longestWaitMs = 3000;

#if QT_CONFIG(xcb)
xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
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
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, rootOf(connection), supported, XCB_ATOM_ATOM, 0, 4096),
            nullptr),
        &std::free);
    if (reply == nullptr || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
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
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr || window == nullptr) {
        return false;
    }
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !offered(connection, request)) {
        return false;
    }
    window_ = window->winId();
    extentsAtom_ = atomNamed(connection, "_NET_FRAME_EXTENTS");
    answered_ = false;
    QCoreApplication::instance()->installNativeEventFilter(this);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window_);
    message.type = request;
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The answer comes as a change of the window's property, delivered by the event loop.
    QEventLoop waiting;
    waiting_ = &waiting;
    QTimer::singleShot(longestWaitMs, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    waiting_ = nullptr;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    return readAnswer();
#else
    Q_UNUSED(window);
    return false;
#endif
}

bool FrameExtents::nativeEventFilter(const QByteArray& eventType, void* message,
                                     qintptr* /*result*/)
{
#if QT_CONFIG(xcb)
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == xcb_window_t(window_) && change->atom == extentsAtom_) {
            answered_ = true;
            if (waiting_ != nullptr) {
                waiting_->quit();
            }
        }
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

bool FrameExtents::readAnswer()
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window_), extentsAtom_,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    if (reply == nullptr || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return false;
    }
    // Left, right, top, bottom.
    const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    known_ = QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    return true;
#else
    return false;
#endif
}

} // namespace glyphwise
