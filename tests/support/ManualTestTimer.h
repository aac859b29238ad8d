#pragma once

#include "systest/TestTimer.h"

namespace kz::test {

// A timer that only remembers whether it runs: tests tick the system test by hand.
class ManualTestTimer : public TestTimer {
public:
    void start() override
    {
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    int starts = 0;

private:
    bool active = false;
};

} // namespace kz::test
