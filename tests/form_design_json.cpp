// Writes the window's design table as JSON, for the checks written in Python
// (tests/form_design.py), so that they read the figures the window is built from.

#include "FormDesign.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

namespace FormDesign = glyphwise::FormDesign;

// The table's texts are plain ASCII with no quotes or backslashes.
std::string quoted(std::string_view text)
{
    // The view is copied into a std::string first, since a char and a string_view have no + to
    // join them.
    return '"' + std::string(text) + '"';
}

// The four figures carry no keys, so a reader tells them apart by position alone: left, top,
// width, height.
std::string twips(const FormDesign::Twips& t)
{
    return "[" + std::to_string(t.left) + ", " + std::to_string(t.top) + ", " +
           std::to_string(t.width) + ", " + std::to_string(t.height) + "]";
}

std::string control(const FormDesign::Control& c)
{
    return "{\"name\": " + quoted(c.name) + ", \"caption\": " + quoted(c.caption) +
           ", \"twips\": " + twips(c.twips) + ", \"tab\": " + std::to_string(c.tabPosition) +
           ", \"frame\": " + quoted(c.frame) + "}";
}

// One index picks the caption, number, place and tab position, so the tables behind them must keep
// the same order. The number is read with at(), which throws if its table is shorter than the
// captions.
std::string letterButton(int index)
{
    return "{\"caption\": " + quoted(FormDesign::letterCaptions.substr(index, 1)) +
           ", \"number\": " + std::to_string(FormDesign::letterButtonNumbers.at(index)) +
           ", \"twips\": " + twips(FormDesign::letterButtonTwips(index)) +
           ", \"tab\": " + std::to_string(FormDesign::letterButtonTabPosition(index)) + "}";
}

} // namespace

int main()
{
    std::string json = "{\"client\": [" + std::to_string(FormDesign::clientWidth) + ", " +
                       std::to_string(FormDesign::clientHeight) + "],\n \"opening\": [" +
                       std::to_string(FormDesign::openingLeft) + ", " +
                       std::to_string(FormDesign::openingTop) +
                       "],\n \"twips_per_pixel\": " + std::to_string(FormDesign::twipsPerPixel) +
                       ",\n \"caption_font\": [" + quoted(FormDesign::captionFont.family) + ", " +
                       std::to_string(FormDesign::captionFont.points) + "],\n \"controls\": [";
    for (const FormDesign::Control& c : FormDesign::controls) {
        // The first element is known by its address, so c must stay a reference: a copy would
        // never match data(), and a comma would open the array, which JSON forbids.
        json += (&c == FormDesign::controls.data() ? "\n  " : ",\n  ") + control(c);
    }
    json += "],\n \"letters_per_row\": " + std::to_string(FormDesign::lettersPerRow) +
            ",\n \"letter_buttons\": [";
    // The captions set the count: 26 of them would give indices 0 to 25.
    for (int index = 0; index < int(FormDesign::letterCaptions.size()); ++index) {
        json += (index == 0 ? "\n  " : ",\n  ") + letterButton(index);
    }
    json += "]}\n";
    // Output is written only once the whole text is built, so an exception on the way leaves no
    // partial JSON.
    std::fputs(json.c_str(), stdout);
    return 0;
}
