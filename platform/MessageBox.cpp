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
    box.exec();
#endif
}

} // namespace glyphwise
