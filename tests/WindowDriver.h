#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace glyphwise::testing {

// The window's control of the given name; a test cannot go on without it.
template <typename Control = QWidget> Control* findControl(const QWidget* window, const char* name)
{
    auto* found = window->findChild<Control*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

// Clicks a control as the window system delivers a click, so that a modal
// box in front of the window keeps it from the control.
inline void clickThroughWindow(const QWidget* control)
{
    const QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// Runs inspect on the modal message box once it opens, then closes the box
// with its OK button, whatever inspect found. The box opens from the event
// loop after the command that asks for it has returned, and runs its own loop,
// so the watch is kept from inside the event loop; it gives up after 5 s.
template <typename Inspect> void whenBoxOpens(QObject* context, Inspect inspect)
{
    auto* watch = new QTimer(context);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(watch, &QTimer::timeout, context, [watch, waited, inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr && !waited.hasExpired(5000)) {
            return;
        }
        watch->stop();
        watch->deleteLater();
        QVERIFY2(box != nullptr, "no message box opened");
        inspect(box);
        box->button(QMessageBox::Ok)->click();
    });
    watch->start(0);
}

} // namespace glyphwise::testing
