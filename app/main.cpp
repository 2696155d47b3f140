#include "Form1.h"
#include "Version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphwise"));
    QApplication::setApplicationVersion(QString::fromLatin1(glyphwise::version));

    glyphwise::SystemClock clock;
    glyphwise::MixingRandomGenerator random;
    glyphwise::QtMessageBox messageBox;
    glyphwise::EventLoopEnd programEnd;

    glyphwise::Form1 window({clock, random, messageBox, programEnd});
    window.show();
    return QApplication::exec();
}
