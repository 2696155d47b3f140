#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace glyphwise::testing {

// Clicks a control as the window system delivers a click, so that a modal
// box in front of the window keeps it from the control.
inline void clickThroughWindow(const QWidget* control)
{
    const QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// Runs inspect on the modal message box that opens next, then closes the box
// with its OK button, whatever inspect found.
template <typename Inspect> void whenBoxOpens(QObject* context, Inspect inspect)
{
    QTimer::singleShot(0, context, [inspect] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY2(box != nullptr, "no message box opened");
        inspect(box);
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace glyphwise::testing
