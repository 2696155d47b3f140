#include "ApplicationInfo.h"
#include "BridgeChatter.h"
#include "BridgeKeyCopies.h"
#include "DisplayConnection.h"
#include "DisplayFont.h"
#include "FocusRingStyle.h"
#include "Form1.h"
#include "WindowInPage.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    glyphwise::preferUtf8Locale();
    glyphwise::quietAccessibilityBridge();
    glyphwise::DisplayConnection connecting;
    QApplication app(argc, argv);
    connecting.made();
    glyphwise::countAltOncePerTap(app);
    glyphwise::describeApplication();
    glyphwise::DisplayFont::registerStandIn();
#ifdef Q_OS_WASM
    // A page's style marks the focus with a faint line, shown only after a key.
    QApplication::setStyle(new glyphwise::FocusRingStyle);
#endif

    glyphwise::SystemClock clock;
    glyphwise::MixingRandomGenerator random;
    glyphwise::QtMessageBox messageBox;
    glyphwise::EventLoopEnd programEnd;

    glyphwise::Form1 window({clock, random, messageBox, programEnd});
#ifdef Q_OS_WASM
    // The page draws the frame: the window stays whole on the page.
    new glyphwise::WindowInPage(&window);
#endif
    // At its designed size on every platform: in a browser show() would
    // make it fill the page.
    window.showNormal();
    return QApplication::exec();
}
