#pragma once

#include "systest/TestRun.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kz {

// Where the system test stands, for the status bar: before the start, how long the compressor
// still has to run; during the test, the step and the time to the next sample.
struct TestProgress {
    enum class Phase { none, waitingForCompressor, warmingUp, running, waitingForData, finished };

    struct Inputs {
        TestRun::State test = TestRun::State::idle;
        int stepsTaken = 0;
        bool fresh = false; // a good frame within the watchdog
        bool compressorRunning = false;
        std::int32_t compressorSeconds = 0;
        std::int32_t startDelaySeconds = 0;
        std::optional<std::int64_t> nextSampleMs;
    };

    Phase phase = Phase::none;
    QString text;     // empty: nothing to say
    int percent = -1; // -1: no bar

    static TestProgress of(const Inputs& in);
    // "m:ss", the way the countdowns read.
    static QString minutesSeconds(std::int64_t seconds);
};

} // namespace kz
