/*
 * Turns the test run's state and the unit's live data into a phase, a status-bar text and a
 * percentage. of() picks the case by the run state: finished is always 100, running goes to
 * runningProgress, and idle says nothing without fresh data. Otherwise, while idle, it either
 * waits for the compressor or counts the compressor's run time toward the start delay.
 * minutesSeconds formats every countdown shown.
 */
#include "session/TestProgress.h"
#include "lang/ProgramTexts.h"

#include "systest/TestRecord.h"

#include <algorithm>

namespace kz {

namespace {

constexpr std::int64_t stepMs = TestRun::tmr1MinIntervalMs;
constexpr std::int64_t testMs = TestRecord::stepCount * stepMs;

int percentOf(std::int64_t part, std::int64_t whole)
{
    // A zero or negative whole counts as done; otherwise the share is cut to 0..100, so 90 of 180
    // seconds gives 50, and 200 of 180 gives 100.
    return whole <= 0 ? 100
                      : static_cast<int>(std::clamp<std::int64_t>(part * 100 / whole, 0, 100));
}

TestProgress runningProgress(const TestProgress::Inputs& in)
{
    // The step shown counts from 1 and stops at the last step once every step is taken.
    const int step = std::min(in.stepsTaken + 1, TestRecord::stepCount);
    // With no sample time known, a whole step counts as still left, so the bar stays at the start
    // of the current step.
    const std::int64_t left = std::clamp<std::int64_t>(in.nextSampleMs.value_or(stepMs), 0, stepMs);
    // Elapsed time is the steps already taken plus the part of the current step that has run, over
    // the whole test.
    const int percent = percentOf(in.stepsTaken * stepMs + (stepMs - left), testMs);
    if (!in.fresh)
        return {TestProgress::Phase::waitingForData,
                programText(ProgramText::TestWaitsForData).arg(step), percent};
    // The remaining milliseconds are rounded up to seconds, so 1 ms left reads 0:01 and only 0
    // reads 0:00.
    return {TestProgress::Phase::running,
            programText(ProgramText::TestNextSample)
                .arg(step)
                .arg(TestProgress::minutesSeconds((left + 999) / 1000)),
            percent};
}

} // namespace

QString TestProgress::minutesSeconds(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    // Seconds are padded to two digits, so 125 gives "2:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TestProgress TestProgress::of(const Inputs& in)
{
    switch (in.test) {
    case TestRun::State::finished:
        return {Phase::finished, programText(ProgramText::TestFinished), 100};
    case TestRun::State::running:
        return runningProgress(in);
    case TestRun::State::idle:
        break;
    }
    // Before the start only fresh data say anything about the compressor.
    if (!in.fresh)
        return {};
    if (!in.compressorRunning)
        return {
            Phase::waitingForCompressor,
            programText(ProgramText::TestStartsOnceRun).arg(minutesSeconds(in.startDelaySeconds)),
            0};
    // Once the compressor has run past the delay, the countdown stays at 0:00 and percentOf caps
    // the bar at 100.
    const std::int64_t left =
        std::max<std::int32_t>(0, in.startDelaySeconds - in.compressorSeconds);
    return {Phase::warmingUp,
            programText(ProgramText::TestStartsIn)
                .arg(minutesSeconds(left), minutesSeconds(in.startDelaySeconds)),
            percentOf(in.compressorSeconds, in.startDelaySeconds)};
}

} // namespace kz
