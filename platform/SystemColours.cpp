#include "SystemColours.h"

#include <QGuiApplication>
#include <QPalette>

namespace glyphwise::SystemColours {

QColor scrollBar()
{
    // Qt has no palette role of its own for scroll bars; the styles paint
    // the track in a shade between Button and Mid, which Midlight is.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Midlight);
}

} // namespace glyphwise::SystemColours
