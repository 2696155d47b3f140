#pragma once

#include <QString>

namespace glyphwise::DisplayFont {

// The display font the drawn letter is shown in, a font of another maker.
[[nodiscard]] QString family();

// The program's own Tengwar font, with the same letter keys.
[[nodiscard]] QString standInFamily();

// Loads the program's own font from its resources and lets it answer for the
// display font wherever no font of that family is installed; an installed
// one still wins. False when the font cannot be loaded, and the display font
// then falls back as the platform chooses.
bool registerStandIn();

} // namespace glyphwise::DisplayFont
