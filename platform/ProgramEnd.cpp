#include "ProgramEnd.h"

#include <QApplication>

#ifdef Q_OS_WASM
#include <string>

#include <emscripten/val.h>
#endif

namespace glyphwise {

EventLoopEnd::EventLoopEnd()
{
#ifdef Q_OS_WASM
    // In a browser the event loop never returns to main(): the page hears of
    // the end from an event and says so, whether Quit or the close button of
    // the window's title bar (drawn by the page) ended the program.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] {
        const emscripten::val ended =
            emscripten::val::global("Event").new_(std::string("glyphwise-ended"));
        emscripten::val::global("window").call<void>("dispatchEvent", ended);
    });
#endif
}

void EventLoopEnd::endProgram()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace glyphwise
