/*
 * Two timers, one on test time and one on source time, driven only by the positions the session
 * hands in. Each advance adds to test time only its fresh part, which ends one watchdog span after
 * the last good frame. The session calls restart on a new source, then advanceTo, then frameGood
 * for a good frame, then runDue; untilNextEvent tells it how far it may advance unseen. Starting,
 * stopping or changing freshness emits scheduleChanged.
 */
#include "session/TestClock.h"

#include "history/CaptureFile.h"

#include <algorithm>

namespace kz {

TestClock::TestClock(int watchdogMs, int minuteMs, int demoRecycleMs, QObject* parent)
    : QObject(parent),
      watchdogMs(watchdogMs), timers{Slot(*this, Which::minute, minuteMs, true, true),
                                     Slot(*this, Which::demoRecycle, demoRecycleMs, false, false)}
{
}

void TestClock::restart(Base base, std::int64_t sourceNow)
{
    clockBase = base;
    source = sourceNow;
    test = 0;
    lastGood.reset();
    for (Slot& slot : timers)
        slot.active = false;
    emit scheduleChanged();
}

std::optional<std::int64_t> TestClock::remainingMs(Which which) const
{
    const Slot& slot = timers[static_cast<std::size_t>(which)];
    if (!slot.active)
        return std::nullopt;
    const std::int64_t left = std::max<std::int64_t>(0, slot.due - nowFor(slot));
    // Line units go back to milliseconds: 240 bytes left give 240 * 1000 / 120 = 2000 ms.
    return clockBase == Base::wall ? left : left * 1000 / CaptureFile::lineBytesPerSecond;
}

std::int64_t TestClock::units(std::int64_t ms) const
{
    return clockBase == Base::wall ? ms : ms * CaptureFile::lineBytesPerSecond / 1000;
}

std::optional<std::int64_t> TestClock::freshEnd() const
{
    if (!lastGood)
        return std::nullopt;
    return *lastGood + units(watchdogMs);
}

void TestClock::advanceTo(std::int64_t sourceNow)
{
    // A repeated or earlier position changes nothing.
    if (sourceNow <= source)
        return;
    if (!freshnessRequired) {
        test += sourceNow - source;
    } else if (const std::optional<std::int64_t> end = freshEnd(); end && *end > source) {
        test += std::min(sourceNow, *end) - source;
    }
    source = sourceNow;
}

void TestClock::frameGood()
{
    // The frame counts at the last position advanced to, so its bytes must be advanced over first.
    lastGood = source;
}

void TestClock::setFreshnessRequired(bool required)
{
    freshnessRequired = required;
    emit scheduleChanged();
}

bool TestClock::fresh() const
{
    if (!freshnessRequired)
        return true;
    const std::optional<std::int64_t> end = freshEnd();
    return end && source < *end;
}

std::int64_t TestClock::staleFor() const
{
    if (fresh())
        return 0;
    const std::optional<std::int64_t> end = freshEnd();
    // With no good frame since restart, the data count as stale for the whole source position.
    return end ? source - *end : source;
}

std::optional<std::int64_t> TestClock::untilNextEvent() const
{
    std::optional<std::int64_t> next;
    const auto consider = [&next](std::int64_t units) {
        next = next ? std::min(*next, units) : units;
    };
    const bool isFresh = fresh();
    for (const Slot& slot : timers) {
        if (!slot.active)
            continue;
        // Test time cannot pass faster than the source's, and not at all while stale.
        if (!slot.onTestTime || isFresh)
            consider(std::max<std::int64_t>(0, slot.due - nowFor(slot)));
    }
    // Fresh with freshness required implies a good frame, so freshEnd holds a value here.
    if (isFresh && freshnessRequired && timers[static_cast<std::size_t>(Which::minute)].active)
        consider(*freshEnd() - source);
    return next;
}

TestClock::Slot* TestClock::nextDue()
{
    for (Slot& slot : timers) {
        if (slot.active && slot.due <= nowFor(slot))
            return &slot;
    }
    return nullptr;
}

void TestClock::runDue()
{
    // Each pass searches again from the first slot, so a tick that starts or stops a timer is
    // seen; a repeating slot moves by one interval, so a long jump yields several minute ticks in
    // a row.
    while (Slot* slot = nextDue()) {
        if (slot->repeating)
            slot->due += units(slot->intervalMs);
        else
            slot->active = false;
        if (slot->which == Which::minute)
            emit minuteTick();
        else
            emit demoRecycleTick();
    }
}

TestTimer& TestClock::timer(Which which)
{
    return timers[static_cast<std::size_t>(which)];
}

void TestClock::Slot::start()
{
    active = true;
    due = clock.nowFor(*this) + clock.units(intervalMs);
    emit clock.scheduleChanged();
}

void TestClock::Slot::stop()
{
    active = false;
    emit clock.scheduleChanged();
}

} // namespace kz
