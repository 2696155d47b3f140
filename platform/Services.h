#pragma once

#include "Clock.h"
#include "MessageBox.h"
#include "ProgramEnd.h"
#include "RandomGenerator.h"

namespace glyphwise {

// Everything the window asks of the system, handed in so that tests can
// put their own clock, generator, message box and program end in place.
struct Services
{
    Clock& clock;
    RandomGenerator& random;
    MessageBox& messageBox;
    ProgramEnd& programEnd;
};

} // namespace glyphwise
