#pragma once

#include "Clock.h"
#include "RandomGenerator.h"

namespace glyphwise {

// The letter for a random value r in [0, 1): 'a' for the first 26th of the
// range, 'z' for the last. Values outside the range are held to its ends.
[[nodiscard]] char letterForRandomValue(float r);

// Re-seeds the generator from the clock and draws one letter, each with the
// same chance.
[[nodiscard]] char drawLetter(const Clock& clock, RandomGenerator& random);

} // namespace glyphwise
