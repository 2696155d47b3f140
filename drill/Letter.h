#pragma once

#include <QChar>
#include <QString>

namespace glyphwise {

inline constexpr int alphabetSize = 26;

// The lowercase letter with the given index, 0 for 'a' up to 25 for 'z'.
[[nodiscard]] constexpr char letterAt(int index)
{
    return static_cast<char>('a' + index);
}

[[nodiscard]] inline QString letterText(char letter)
{
    return QString(QChar::fromLatin1(letter));
}

} // namespace glyphwise
