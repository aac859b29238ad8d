#include "live/SystemClock.h"

#include "live/LiveRecord.h"

#include <QLatin1Char>

#include <limits>

namespace kz {

namespace {

// A clock left running for decades must stop at its top value, not wrap to a negative time.
void countSecond(std::int32_t& seconds)
{
    if (seconds < std::numeric_limits<std::int32_t>::max())
        ++seconds;
}

QString twoDigits(std::int32_t value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

void SystemClock::reload(const LiveRecord& record)
{
    compClockSeconds = record.compStateTime;
    defrostClockSeconds = record.defrostAccumTime;
}

void SystemClock::tick(const LiveRecord& record, bool commActivity)
{
    // A silent line means the unit may be gone; the clocks wait for it rather than run on alone.
    if (!commActivity)
        return;
    if (record.compStateTime != 0)
        countSecond(compClockSeconds);
    if (record.defrostAccumTime != 0)
        countSecond(defrostClockSeconds);
}

QString SystemClock::format(std::int32_t seconds)
{
    // The wire carries no negative times; a bad value shows as a zero clock, not as "-1:-1:-1".
    if (seconds < 0)
        seconds = 0;
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits((seconds / 60) % 60) +
           QLatin1Char(':') + twoDigits(seconds % 60);
}

} // namespace kz
