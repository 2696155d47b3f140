#pragma once

// The window as it was designed: every control's name, caption, place and size in twips, the
// letter buttons' grid, the labels' fonts. The window is built from this table, the tests and the
// benchmark's yardstick read it, and the checks of the Windows and web programs read the same
// figures from the file tests/form_design.py writes from it; so it holds nothing but the standard
// library, for a plain compiler to read.

#include <array>
#include <string_view>

namespace glyphwise::FormDesign {

// A control's place and size, in twips: in the client area, or in the frame that holds it.
struct Twips
{
    int left;
    int top;
    int width;
    int height;
};

enum class Kind { Button, Frame, Label, Picture };

inline constexpr int noTabPosition = -1;

struct Control
{
    std::string_view name;
    Kind kind;
    std::string_view caption; // at start
    Twips twips;
    int tabPosition;        // noTabPosition for the picture
    std::string_view frame; // the frame that holds it, or empty for the client area
};

struct LabelFont
{
    std::string_view family;
    double points;
};

inline constexpr std::string_view windowName = "Form1";
inline constexpr std::string_view windowCaption = "Glyphwise!";

// The design's own scale: twips to a pixel at 96 dots to the inch.
inline constexpr int twipsPerPixel = 15;

inline constexpr int clientWidth = 8370;
inline constexpr int clientHeight = 6045;
// Where the client area's top-left corner opens on the screen.
inline constexpr int openingLeft = 1200;
inline constexpr int openingTop = 1860;

// The largest dialog font the design holds at its own scale, at 96 dots to the inch: it was made
// for MS Sans Serif at 8 pt, and holds up to DejaVu Sans at 9 pt, whose letters are 7.4 pixels
// wide on average and whose line is 14 pixels high. A font is measured as a dialog's base units
// are: the average width of the 52 Latin letters, and the line height, in pixels.
inline constexpr double dialogLetterWidth = 7.45;
inline constexpr double dialogLineHeight = 14.5;

// Label1 shows the drawn letter in the display font (DisplayFont) at this size; Label2 and Label3
// take the caption font.
inline constexpr double glyphPoints = 14.25;
inline constexpr LabelFont captionFont{"MS Sans Serif", 13.5};

// Every control but the letter buttons, in the order the window builds them.
inline constexpr Control command1{
    "Command1", Kind::Button, "Press to for a new letter.", {1320, 720, 1935, 855}, 1, {}};
inline constexpr Control frame1{
    "Frame1", Kind::Frame, "What Letter is this?", {1320, 1920, 1935, 735}, 0, {}};
inline constexpr Control label1{"Label1", Kind::Label, "", {0, 240, 1935, 855}, 2, "Frame1"};
inline constexpr Control image1{"Image1", Kind::Picture, "", {4680, 120, 3090, 3090}, noTabPosition,
                                {}};
inline constexpr Control label2{"Label2", Kind::Label, "_", {3480, 4680, 1095, 495}, 29, {}};
inline constexpr Control command28{
    "Command28", Kind::Button, "Ask ProfessorMarrowby.", {5040, 3360, 2415, 495}, 30, {}};
inline constexpr Control frame2{"Frame2", Kind::Frame, "Marrowby Says...", {4800, 3960, 2775, 1215},
                                31,       {}};
inline constexpr Control label3{"Label3", Kind::Label, "", {0, 480, 2775, 375}, 32, "Frame2"};
inline constexpr Control command29{"Command29", Kind::Button, "Quit", {2400, 5400, 3615, 495}, 33,
                                   {}};

inline constexpr std::array<Control, 9> controls{command1,  frame1, label1, image1,   label2,
                                                 command28, frame2, label3, command29};

// The buttons are Command1 to Command29.
inline constexpr int commandCount = 29;

// The letter buttons stand A to Z in rows of seven places, the last row's sixth and seventh
// taken by Label2.
inline constexpr int lettersPerRow = 7;
inline constexpr int letterPitch = 600;
inline constexpr int letterSide = 495;
inline constexpr int firstLetterLeft = 480;
inline constexpr int firstLetterTop = 2880;
inline constexpr std::string_view letterCaptions = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The control number of each letter's button, A to Z. The numbers do not follow the alphabet,
// and the keyboard focus follows the numbers.
inline constexpr std::array<int, letterCaptions.size()> letterButtonNumbers{
    2,  3,  4,  5,  6,  7,  8,  // A-G
    10, 11, 12, 13, 14, 15, 16, // H-N
    18, 19, 17, 9,  27, 26, 25, // O P Q R S T U
    20, 21, 22, 23, 24,         // V-Z
};

[[nodiscard]] constexpr Twips letterButtonTwips(int index)
{
    return {firstLetterLeft + letterPitch * (index % lettersPerRow),
            firstLetterTop + letterPitch * (index / lettersPerRow), letterSide, letterSide};
}

// Command1 takes the first place after Frame1, so each button's place is one past its number.
[[nodiscard]] constexpr int letterButtonTabPosition(int index)
{
    return letterButtonNumbers.at(index) + 1;
}

} // namespace glyphwise::FormDesign
