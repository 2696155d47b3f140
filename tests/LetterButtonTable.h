/*
 * Lists the 26 letter buttons in one compile-time table, so that tests can loop over them and
 * compare each with its control in the window.
 */
#pragma once

namespace glyphwise::testing {

struct LetterButton
{
    const char* caption;
    // Does not follow the alphabet (Q is Command17, R is Command9), so look a control up here
    // rather than working its name out from the letter.
    const char* control;
    int left; // twips
    int top;  // twips
    // One more than the number in the control's name, in every row: Command2 has 3.
    int tabPosition;
};

// The letter buttons as the window's design gives them, A to Z.
inline constexpr LetterButton letterButtons[] = {
    {"A", "Command2", 480, 2880, 3},    {"B", "Command3", 1080, 2880, 4},
    {"C", "Command4", 1680, 2880, 5},   {"D", "Command5", 2280, 2880, 6},
    {"E", "Command6", 2880, 2880, 7},   {"F", "Command7", 3480, 2880, 8},
    {"G", "Command8", 4080, 2880, 9},   {"H", "Command10", 480, 3480, 11},
    {"I", "Command11", 1080, 3480, 12}, {"J", "Command12", 1680, 3480, 13},
    {"K", "Command13", 2280, 3480, 14}, {"L", "Command14", 2880, 3480, 15},
    {"M", "Command15", 3480, 3480, 16}, {"N", "Command16", 4080, 3480, 17},
    {"O", "Command18", 480, 4080, 19},  {"P", "Command19", 1080, 4080, 20},
    {"Q", "Command17", 1680, 4080, 18}, {"R", "Command9", 2280, 4080, 10},
    {"S", "Command27", 2880, 4080, 28}, {"T", "Command26", 3480, 4080, 27},
    {"U", "Command25", 4080, 4080, 26}, {"V", "Command20", 480, 4680, 21},
    {"W", "Command21", 1080, 4680, 22}, {"X", "Command22", 1680, 4680, 23},
    {"Y", "Command23", 2280, 4680, 24}, {"Z", "Command24", 2880, 4680, 25},
};

} // namespace glyphwise::testing
