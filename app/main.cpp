#include "ApplicationInfo.h"
#include "DisplayFont.h"
#include "Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    glyphwise::describeApplication();
    glyphwise::DisplayFont::registerStandIn();

    glyphwise::SystemClock clock;
    glyphwise::MixingRandomGenerator random;
    glyphwise::QtMessageBox messageBox;
    glyphwise::EventLoopEnd programEnd;

    glyphwise::Form1 window({clock, random, messageBox, programEnd});
    window.show();
    return QApplication::exec();
}
