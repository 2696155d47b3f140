#include "ProgramEnd.h"

#include <QApplication>

namespace glyphwise {

void EventLoopEnd::endProgram()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace glyphwise
