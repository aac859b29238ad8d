/*
 * Keeps a one-minute ring of per-second counts of bytes and of good and bad frames, together with
 * the times of the last activity and the last good frame, all fed with milliseconds from the
 * caller. state reads them in a fixed order of priority: closed is off, silence past the watchdog
 * is red, no good frame since opening past the watchdog is yellow, and still waiting is off. After
 * that, the bad share over the last stateSeconds chooses between yellow and green. text and advice
 * turn the same figures into the status line and its tool tip.
 */
#include "history/ConnectionHealth.h"
#include "lang/ProgramTexts.h"

#include <algorithm>

namespace kz {

namespace {

qint64 secondOf(qint64 ms)
{
    // Rounds toward minus infinity, so -1 ms falls in second -1, not second 0.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

} // namespace

void ConnectionHealth::opened(const QString& portName, qint64 nowMs)
{
    port = portName;
    open = true;
    openedAt = nowMs;
}

void ConnectionHealth::closed()
{
    open = false;
}

void ConnectionHealth::bytesReceived(int count, qint64 nowMs)
{
    slot(nowMs).bytes += std::max(count, 0);
    if (count > 0)
        lastActivity = nowMs;
}

void ConnectionHealth::frameChecked(bool good, bool frameLayoutB, qint64 nowMs)
{
    Second& second = slot(nowMs);
    lastActivity = nowMs;
    if (good) {
        ++second.good;
        lastGood = nowMs;
    } else {
        ++second.bad;
    }
    layoutB = frameLayoutB;
}

ConnectionHealth::Second& ConnectionHealth::slot(qint64 nowMs)
{
    const qint64 stamp = secondOf(nowMs);
    // Adding windowSeconds keeps the index non-negative: second -1 goes to slot 59. A slot still
    // holding an older second is reset before use, which drops counts older than a minute.
    Second& second =
        seconds[static_cast<std::size_t>(stamp % windowSeconds + windowSeconds) % windowSeconds];
    if (second.stamp != stamp)
        second = Second{stamp};
    return second;
}

int ConnectionHealth::sum(qint64 nowMs, int Second::*field, int overSeconds) const
{
    const qint64 now = secondOf(nowMs);
    int total = 0;
    for (const Second& second : seconds) {
        // Counts the seconds in (now - overSeconds, now]: at second 100 over 10 seconds, stamps 91
        // to 100.
        if (second.stamp > now - overSeconds && second.stamp <= now)
            total += second.*field;
    }
    return total;
}

int ConnectionHealth::bytesPerSecond(qint64 nowMs) const
{
    // The current second is still filling, so the rate is that of the second before it; 0 when no
    // slot holds that second.
    const qint64 previous = secondOf(nowMs) - 1;
    for (const Second& second : seconds) {
        if (second.stamp == previous)
            return second.bytes;
    }
    return 0;
}

std::optional<qint64> ConnectionHealth::lastGoodAgeMs(qint64 nowMs) const
{
    if (!lastGood)
        return std::nullopt;
    return nowMs - *lastGood;
}

bool ConnectionHealth::valuesStale(qint64 nowMs) const
{
    return lastGood && nowMs - *lastGood > watchdogMs;
}

bool ConnectionHealth::tooManyBad(qint64 nowMs) const
{
    const int bad = sum(nowMs, &Second::bad, stateSeconds);
    const int all = bad + sum(nowMs, &Second::good, stateSeconds);
    // Exactly the limit counts as too many: 1 bad of 20 gives 100 >= 100.
    return all > 0 && bad * 100 >= badPercentLimit * all;
}

// Nothing came since the port was opened, or for longer than the watchdog.
bool ConnectionHealth::silent(qint64 nowMs) const
{
    // Activity from before the latest open is ignored, and the watchdog then counts from the open.
    const bool sinceOpen = lastActivity && *lastActivity >= openedAt;
    return nowMs - (sinceOpen ? *lastActivity : openedAt) > watchdogMs;
}

// A good frame from before the port was opened again says nothing about the new line.
bool ConnectionHealth::noGoodFrame(qint64 nowMs) const
{
    const bool sinceOpen = lastGood && *lastGood >= openedAt;
    return nowMs - (sinceOpen ? *lastGood : openedAt) > watchdogMs;
}

ConnectionHealth::State ConnectionHealth::state(qint64 nowMs) const
{
    if (!open)
        return State::off;
    if (silent(nowMs))
        return State::red;
    if (noGoodFrame(nowMs))
        return State::yellow;
    // Open, not silent, and still within the watchdog since opening without a good frame: waiting.
    if (!lastGood || *lastGood < openedAt)
        return State::off;
    return tooManyBad(nowMs) ? State::yellow : State::green;
}

QString ConnectionHealth::ageText(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    // 3456 ms gives 3.5 seconds, 45000 gives 45 seconds and 180000 gives 3 minutes.
    if (ms < 10000)
        return programText(ProgramText::AgeSeconds)
            .arg(static_cast<double>(ms) / 1000.0, 0, 'f', 1);
    if (ms < 120000)
        return programText(ProgramText::AgeSeconds).arg(ms / 1000);
    return programText(ProgramText::AgeMinutes).arg(ms / 60000);
}

QString ConnectionHealth::text(qint64 nowMs) const
{
    const QString where = port.isEmpty() ? programText(ProgramText::HealthNoPort) : port;
    const QString layout = layoutB
                               ? programText(ProgramText::HealthLayout).arg(*layoutB ? 'B' : 'A')
                               : programText(ProgramText::HealthLayout).arg(u'?');
    const std::optional<qint64> age = lastGoodAgeMs(nowMs);
    const QString last = age ? programText(ProgramText::HealthLastFrame).arg(ageText(*age))
                             : programText(ProgramText::HealthNoFrameYet);
    QString line = programText(ProgramText::HealthSummary)
                       .arg(where, open ? QString() : programText(ProgramText::HealthClosed))
                       .arg(bytesPerSecond(nowMs))
                       .arg(goodFrames(nowMs))
                       .arg(badFrames(nowMs))
                       .arg(layout, last);
    if (state(nowMs) == State::yellow)
        line += QStringLiteral(" | ") + cableAdvice();
    return line;
}

QString ConnectionHealth::advice(qint64 nowMs) const
{
    switch (state(nowMs)) {
    case State::off:
        return open ? programText(ProgramText::HealthWaiting)
                    : programText(ProgramText::HealthPortClosed);
    case State::green:
        return programText(ProgramText::HealthGreen).arg(badPercentLimit);
    case State::yellow:
        // Yellow has two causes; the missing good frame is checked first, in the same order as
        // state uses.
        if (noGoodFrame(nowMs))
            return programText(ProgramText::HealthNoGoodFrame)
                .arg(ageText(watchdogMs), cableAdvice());
        return programText(ProgramText::HealthTooManyBad)
            .arg(badPercentLimit)
            .arg(stateSeconds)
            .arg(cableAdvice());
    case State::red:
        return programText(ProgramText::HealthSilent).arg(ageText(watchdogMs));
    }
    return {};
}

} // namespace kz
