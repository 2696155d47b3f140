#pragma once

#include "Letter.h"

#include <array>

namespace glyphwise {

// The control number of each letter's button, A to Z. The numbers do not
// follow the alphabet, and the keyboard focus follows the numbers.
inline constexpr std::array<int, alphabetSize> letterButtonNumbers{
    2,  3,  4,  5,  6,  7,  8,  // A-G
    10, 11, 12, 13, 14, 15, 16, // H-N
    18, 19, 17, 9,  27, 26, 25, // O P Q R S T U
    20, 21, 22, 23, 24,         // V-Z
};

} // namespace glyphwise
