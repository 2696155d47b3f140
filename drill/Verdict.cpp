/*
 * Turns an exact, case-sensitive comparison of captions into the verdict's text.
 */
#include "Verdict.h"

namespace glyphwise {

QString verdictFor(QStringView drawn, QStringView chosen)
{
    return QString::fromUtf16(drawn == chosen ? VerdictText::right : VerdictText::wrong);
}

} // namespace glyphwise
