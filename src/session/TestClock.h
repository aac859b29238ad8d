#pragma once

#include "systest/TestTimer.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <optional>

namespace kz {

// The system test's time. A step is only ever taken from fresh data, so the test's minute runs
// only while a good frame came within the watchdog time: while the port is paused or the line is
// silent it holds, and it goes on where it stopped with the next good frame. The time itself
// comes from the source: wall milliseconds for a port, the bytes the line carried for a replay
// (120 a second), so that a replay at any speed takes its samples at the same bytes as kzreport.
// The clock reads no clock of its own: the session tells it where the source stands.
class TestClock : public QObject {
    Q_OBJECT
public:
    enum class Base { wall, line };
    // The two timers of the system test. The minute runs on test time (fresh data only); the
    // demo retest only waits, so it runs on the source's time.
    enum class Which { minute, demoRecycle };

    TestClock(int watchdogMs, int minuteMs, int demoRecycleMs, QObject* parent = nullptr);

    // A new source: the timers stop and the data count as stale until a good frame arrives.
    void restart(Base base, std::int64_t sourceNow);
    Base base() const { return clockBase; }
    // Milliseconds in the source's units: themselves on the wall, 120 bytes a second on the line.
    std::int64_t units(std::int64_t ms) const;

    // The source has reached sourceNow (never goes back); test time grows by the part of the
    // way that was fresh.
    void advanceTo(std::int64_t sourceNow);
    // A good frame at the position last advanced to.
    void frameGood();
    // In demo mode the steps bring their own values, so they need no frames.
    void setFreshnessRequired(bool required);

    bool fresh() const;
    // How long the data have been stale, in source units; 0 while fresh.
    std::int64_t staleFor() const;

    // Source units until the next moment something may happen: a timer falls due or the data
    // grow stale. Never earlier than that moment, so a feed may go this far without missing it.
    std::optional<std::int64_t> untilNextEvent() const;
    // Runs the ticks of the timers that are due, earliest first; a tick may start or stop a timer.
    void runDue();

    TestTimer& timer(Which which);
    // Milliseconds of its own time until a running timer falls due; nullopt when it is stopped.
    std::optional<std::int64_t> remainingMs(Which which) const;

signals:
    void minuteTick();
    void demoRecycleTick();
    // A timer was started or stopped: whoever wakes the clock looks again.
    void scheduleChanged();

private:
    class Slot : public TestTimer {
    public:
        Slot(TestClock& clock, Which which, std::int64_t intervalMs, bool repeating,
             bool onTestTime)
            : clock(clock), which(which), intervalMs(intervalMs), repeating(repeating),
              onTestTime(onTestTime)
        {
        }
        void start() override;
        void stop() override;
        bool isActive() const override { return active; }

        TestClock& clock;
        Which which;
        std::int64_t intervalMs;
        bool repeating;
        bool onTestTime;
        bool active = false;
        std::int64_t due = 0;
    };

    std::int64_t nowFor(const Slot& slot) const { return slot.onTestTime ? test : source; }
    std::optional<std::int64_t> freshEnd() const;
    Slot* nextDue();

    Base clockBase = Base::wall;
    std::int64_t watchdogMs;
    std::int64_t source = 0;
    std::int64_t test = 0;
    std::optional<std::int64_t> lastGood;
    bool freshnessRequired = true;
    std::array<Slot, 2> timers;
};

} // namespace kz
