#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

#ifdef Q_OS_WASM
#include <string>

#include <emscripten/val.h>
#endif

namespace glyphwise {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

// Qt before 6.8 has no announcement. What Orca (and other screen readers on
// AT-SPI) speak there without the focus moving is a notification coming into
// view; the new name or description of a control reaches them without its
// text. So each message is a notification of the window that shows up, an
// object of the accessibility interface only: nothing of it is drawn, it is
// no child of the window and it never takes the focus.
class NotificationAccessible final : public QAccessibleObject
{
public:
    NotificationAccessible(QObject* announcer, QWidget* window, const QString& message)
        : QAccessibleObject(announcer)
        , window_(window)
        , message_(message)
    {}

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? message_ : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget* window_;
    const QString& message_;
};

} // namespace
#endif

#ifdef Q_OS_WASM
namespace {

// Qt's web accessibility speaks no announcement, and a browser's screen reader hears only the
// page: the page says the message in a live region of its own.
void sayInPage(const QString& message)
{
    emscripten::val init = emscripten::val::object();
    init.set("detail", message.toStdString());
    const emscripten::val said =
        emscripten::val::global("CustomEvent").new_(std::string("glyphwise-said"), init);
    emscripten::val::global("window").call<void>("dispatchEvent", said);
}

} // namespace
#endif

Announcer::Announcer(QWidget* window)
    : QObject(window)
    , window_(window)
{}

void Announcer::announce(const QString& message)
{
#ifdef Q_OS_WASM
    sayInPage(message);
#endif
    if (!QAccessible::isActive()) {
        return; // no screen reader listens
    }
    message_ = message;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(window_, message_);
    QAccessible::updateAccessibility(&announcement);
#else
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(this);
    if (notification == nullptr) {
        // The register owns it from now on, and ends it with the announcer.
        notification = new NotificationAccessible(this, window_, message_);
        QAccessible::registerAccessibleInterface(notification);
    }
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

} // namespace glyphwise
