/*
 * Holds the times of the refits allowed, oldest first, so the front one tells when the next place
 * comes free.
 */
#include "RefitPace.h"

#include <algorithm>

namespace glyphwise {

bool RefitPace::allows(qint64 nowMilliseconds)
{
    forget(nowMilliseconds);
    if (int(refits_.size()) >= refitsPerPeriod) {
        return false;
    }
    refits_.push_back(nowMilliseconds);
    return true;
}

qint64 RefitPace::wait(qint64 nowMilliseconds) const
{
    if (int(refits_.size()) < refitsPerPeriod) {
        return 0;
    }
    // With refits at 0, 100, 200 and 300, time 350 gives 650; a front already expired gives 0.
    return std::max<qint64>(0, refits_.front() + periodMilliseconds - nowMilliseconds);
}

void RefitPace::forget(qint64 nowMilliseconds)
{
    while (!refits_.empty() && refits_.front() + periodMilliseconds <= nowMilliseconds) {
        refits_.pop_front();
    }
}

} // namespace glyphwise
