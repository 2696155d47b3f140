#include "LetterDraw.h"

#include "Letter.h"

#include <cmath>

namespace glyphwise {

char letterForRandomValue(float r)
{
    // A generator's value just under 1 can round to 1.0 in single precision;
    // holding the index to the alphabet keeps that, and any stray value, a letter.
    const double index = std::floor(static_cast<double>(r) * alphabetSize);
    if (index >= alphabetSize - 1) {
        return letterAt(alphabetSize - 1);
    }
    return index > 0 ? letterAt(static_cast<int>(index)) : letterAt(0);
}

char drawLetter(const Clock& clock, RandomGenerator& random)
{
    random.reseed(clock.secondsSinceMidnight());
    return letterForRandomValue(random.next());
}

} // namespace glyphwise
