#pragma once

#include <QtGlobal>

#include <deque>

namespace glyphwise {

// How often the window may be fitted again in answer to its window manager: a few times in any
// second, so that a window manager that answers every fit with a new free area or frame cannot
// keep the program fitting without end. A fit it holds back is owed, and made once the second is
// over, so the window still ends fitted to what it was last told.
class RefitPace
{
public:
    static constexpr int refitsPerPeriod = 4;
    static constexpr qint64 periodMilliseconds = 1000;

    // Whether a refit may run at the given time; if so, it is counted.
    [[nodiscard]] bool allows(qint64 nowMilliseconds);
    // How long from the given time until the next refit is allowed; 0 when it is.
    [[nodiscard]] qint64 wait(qint64 nowMilliseconds) const;

private:
    void forget(qint64 nowMilliseconds);

    std::deque<qint64> refits_;
};

} // namespace glyphwise
