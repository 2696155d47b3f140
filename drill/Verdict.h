#pragma once

#include <QString>
#include <QStringView>

namespace glyphwise {

namespace VerdictText {
inline constexpr auto right = u"Yes!";
inline constexpr auto wrong = u"Try Again.";
} // namespace VerdictText

// The professor's verdict on the chosen letter: right only when the chosen
// caption is the drawn caption, whole and exactly.
[[nodiscard]] QString verdictFor(QStringView drawn, QStringView chosen);

} // namespace glyphwise
