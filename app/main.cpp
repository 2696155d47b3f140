#include "ApplicationInfo.h"
#include "BridgeChatter.h"
#include "BridgeKeyCopies.h"
#include "DisplayConnection.h"
#include "DisplayFont.h"
#include "FocusRingStyle.h"
#include "Form1.h"
#include "WindowInPage.h"

#include <QApplication>

#ifdef Q_OS_WASM
#include "PageRoles.h"

#include <QAccessible>

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

// For the page's script, once it has turned Qt's web accessibility on: the window's frames and
// pictures, which the page gives their roles and names, as [{id, role, name}].
emscripten::val accessibleRoles()
{
    emscripten::val roles = emscripten::val::array();
    for (const glyphwise::PageRole& found :
         glyphwise::pageRoles(QAccessible::queryAccessibleInterface(qApp))) {
        emscripten::val role = emscripten::val::object();
        role.set("id", found.id.toStdString());
        role.set("role", found.role.toStdString());
        role.set("name", found.name.toStdString());
        roles.call<void>("push", role);
    }
    return roles;
}

} // namespace

EMSCRIPTEN_BINDINGS(glyphwise_page)
{
    emscripten::function("glyphwiseAccessibleRoles", &accessibleRoles);
}
#endif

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
