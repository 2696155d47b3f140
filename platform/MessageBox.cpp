#include "MessageBox.h"

#include <QMessageBox>

namespace glyphwise {

void QtMessageBox::showInformation(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace glyphwise
