/*
 * Builds the letter buttons' expected captions, control names, places and tab positions from
 * FormDesign, one entry for each caption, in caption order.
 */
#pragma once

#include "FormDesign.h"

#include <QRect>
#include <QString>

#include <vector>

namespace glyphwise::testing {

struct LetterButton
{
    QString caption;
    QString control;
    // In twips, 1440 to the inch, not in pixels.
    QRect twips;
    int tabPosition;
};

// The letter buttons as the window's design gives them, A to Z.
inline std::vector<LetterButton> letterButtons()
{
    std::vector<LetterButton> buttons;
    for (int index = 0; index < int(FormDesign::letterCaptions.size()); ++index) {
        const FormDesign::Twips twips = FormDesign::letterButtonTwips(index);
        // One index reads all four sources, so they must share an order; a button number of 7
        // gives Command7.
        buttons.push_back(
            {QString(QChar::fromLatin1(FormDesign::letterCaptions.at(index))),
             QStringLiteral("Command%1").arg(FormDesign::letterButtonNumbers.at(index)),
             QRect(twips.left, twips.top, twips.width, twips.height),
             FormDesign::letterButtonTabPosition(index)});
    }
    return buttons;
}

} // namespace glyphwise::testing
