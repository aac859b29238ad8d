/*
 * Table-driven checks of TestProgress::of, which turns a snapshot of a test into a phase, a status
 * text and a percent. Each ProgressCase lists the inputs in the order of TestProgress::Inputs,
 * followed by the three expected results. The test compares each result on its own.
 */
#include "session/TestProgress.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

using Inputs = TestProgress::Inputs;
using Phase = TestProgress::Phase;

struct ProgressCase {
    const char* name;
    Inputs in;
    Phase phase;
    const char* text;
    int percent;
};

// Lets gtest print only the case name for a failing parameter.
void PrintTo(const ProgressCase& c, std::ostream* os)
{
    *os << c.name;
}

class TestProgressCases : public testing::TestWithParam<ProgressCase> {};

TEST_P(TestProgressCases, SaysWhereTheTestStands)
{
    const ProgressCase& c = GetParam();
    const TestProgress progress = TestProgress::of(c.in);
    EXPECT_EQ(progress.phase, c.phase);
    EXPECT_EQ(progress.text, QString::fromUtf8(c.text));
    EXPECT_EQ(progress.percent, c.percent);
}

// Short names keep the case table below readable.
constexpr TestRun::State idle = TestRun::State::idle;
constexpr TestRun::State running = TestRun::State::running;

// Worked numbers: warming up, 300 of 900 seconds gives 33 percent and 600 seconds left, shown as
// 10:00. Running, the percent is elapsed time over five one-minute steps, rounded down. Step 0
// with 45.5 s left is 14.5 of 300 s, so 4 percent, and the wait is shown rounded up as 0:46. Step
// 4 with 1 s left gives 299 of 300 s, so 99. With no data the phase is none, the text empty and
// the percent -1.
INSTANTIATE_TEST_SUITE_P(
    Phases, TestProgressCases,
    testing::Values(
        ProgressCase{"no_data", {idle, 0, false, true, 100, 900, {}}, Phase::none, "", -1},
        ProgressCase{"compressor_off",
                     {idle, 0, true, false, 0, 900, {}},
                     Phase::waitingForCompressor,
                     "The test starts once the compressor has run 15:00",
                     0},
        ProgressCase{"warming_up",
                     {idle, 0, true, true, 300, 900, {}},
                     Phase::warmingUp,
                     "The test starts in 10:00, once the compressor has run 15:00",
                     33},
        ProgressCase{"first_minute",
                     {running, 0, true, true, 950, 900, 45500},
                     Phase::running,
                     "Test step 1 of 5: next sample in 0:46",
                     4},
        ProgressCase{"last_minute",
                     {running, 4, true, true, 1200, 900, 1000},
                     Phase::running,
                     "Test step 5 of 5: next sample in 0:01",
                     99},
        ProgressCase{"stale_data",
                     {running, 2, false, true, 1200, 900, 30000},
                     Phase::waitingForData,
                     "Test step 3 of 5 waits for data from the unit",
                     50},
        ProgressCase{"finished",
                     {TestRun::State::finished, 5, true, true, 1300, 900, {}},
                     Phase::finished,
                     "Test finished",
                     100}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kz
