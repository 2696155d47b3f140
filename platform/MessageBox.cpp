#include "MessageBox.h"

#include <QMessageBox>

namespace glyphwise {

void QtMessageBox::showInformation(QWidget* parent, const QString& title, const QString& text)
{
#ifdef Q_OS_WASM
    // A browser page has no nested event loop to run exec() in: the box is
    // shown modal over its window and goes when it is closed.
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
#else
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    // The styles let the mouse select the text, and a selectable label
    // takes the focus on a click: screen readers then count it among the
    // controls and leave it out when they read the box (Orca 51 says only
    // the title and OK). Read-only text reads as the box's message.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.exec();
#endif
}

} // namespace glyphwise
