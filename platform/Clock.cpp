/*
 * Reads the local time in milliseconds and returns it as seconds.
 */
#include "Clock.h"

#include <QTime>

namespace glyphwise {

float SystemClock::secondsSinceMidnight() const
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0F;
}

} // namespace glyphwise
