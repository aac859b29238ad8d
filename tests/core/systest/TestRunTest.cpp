/*
 * Drives TestRun through whole tests: the start check against the compressor's running time, one
 * grid column filled per minute tick, judging and signals after the fifth tick, retest, connection
 * judged at the end, and the demo table feeding the record. The fixture keeps the run's status
 * texts and tab-picture keys so each test can check what the run reported. tick calls a setup hook
 * before each tick with the step that tick will fill, so the record can change between steps. A
 * test starts only through TryStartTest, and ticks require the minute timer to be active.
 */
#include "systest/TestRun.h"
#include "systest/TestQuantities.h"

#include "ManualTestTimer.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <functional>

namespace kz {
namespace {

namespace Q = TestQuantities;
using State = TestRun::State;

// A test run over a record of a compressor that has run long enough, with both timers ticked by
// hand and what the run says kept for the checks.
class TestRunFixture : public ::testing::Test {
protected:
    TestRunFixture()
    {
        record.outdoorMode = 1;
        record.runFreq = 60;
        record.compStateTime = 900;
        // The signals are connected before any test body runs, so every status text and picture
        // change from the first start onward is kept.
        QObject::connect(&run, &TestRun::statusText,
                         [this](const QString& text) { statusTexts << text; });
        QObject::connect(&run, &TestRun::reportTabPictureChanged,
                         [this](const QString& key) { reportPicture = key; });
        QObject::connect(&run, &TestRun::troubleShootingTabPictureChanged,
                         [this](const QString& key) { troublePicture = key; });
    }

    // Ticks the minute timer, setting up the record before each step.
    void tick(int count, const std::function<void(int step)>& before = {})
    {
        for (int i = 0; i < count; ++i) {
            // An ASSERT in this void helper only returns from tick; the test then continues as
            // failed.
            ASSERT_TRUE(tmr1Min.isActive()) << "tick " << i + 1 << " of a stopped timer";
            // before receives the step this tick will fill, from 1 to 5, so arrays indexed by step
            // - 1 line up.
            if (before)
                before(run.testStep() + 1);
            run.tmr1Min_Timer();
        }
    }
    QString cell(int row, int column) const { return run.grid().text(row, column); }

    LiveRecord record;
    Criteria criteria;
    test::ManualTestTimer tmr1Min;
    test::ManualTestTimer tmrDemoRecycle;
    // Declared after the record, criteria and timers it is built from, so those are constructed
    // first; the start-check test shows that criteria changed after construction still take
    // effect.
    TestRun run{record, criteria, tmr1Min, tmrDemoRecycle};
    QStringList statusTexts;
    QString reportPicture;
    QString troublePicture;
};

struct StartCase {
    const char* name;
    std::int16_t mode;
    std::int32_t compStateTime;
    std::int16_t runFreq;
    bool starts;
};

class StartCheck : public TestRunFixture, public ::testing::WithParamInterface<StartCase> {};

// Cooling delay 900 s, heating delay 600 s.
TEST_P(StartCheck, StartsOnlyOnceTheCompressorHasRunLongEnough)
{
    const StartCase& c = GetParam();
    // Only the heating delay is set; the 900 s cooling delay comes from the default criteria.
    criteria.startDelayHeat = 600;
    record.outdoorMode = c.mode;
    record.compStateTime = c.compStateTime;
    record.runFreq = c.runFreq;

    run.TryStartTest();

    EXPECT_EQ(run.testRunning(), c.starts);
    EXPECT_EQ(tmr1Min.isActive(), c.starts);
}

// Each mode is tried at its delay and one second below it; a runFreq of 0 blocks the start
// whatever the compressor time, and modes 0 and 3 fall back to the cooling delay.
INSTANTIATE_TEST_SUITE_P(Thresholds, StartCheck,
                         ::testing::Values(StartCase{"coolAtTheDelay", 1, 900, 60, true},
                                           StartCase{"coolOneSecondShort", 1, 899, 60, false},
                                           StartCase{"compressorStopped", 1, 100000, 0, false},
                                           StartCase{"heatAtItsOwnDelay", 2, 600, 60, true},
                                           StartCase{"heatShort", 2, 599, 60, false},
                                           StartCase{"dryUsesTheCoolingDelay", 3, 600, 60, false},
                                           StartCase{"dryAtTheCoolingDelay", 3, 900, 60, true},
                                           StartCase{"offUsesTheCoolingDelay", 0, 899, 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestRunFixture, AStartedTestIgnoresFurtherStartChecks)
{
    run.TryStartTest();
    // After two ticks the step is 2; the second start must neither restart the timer nor rebuild
    // the grid.
    tick(2);
    record.compStateTime = 5000;
    run.TryStartTest();
    EXPECT_EQ(run.testStep(), 2);
    EXPECT_EQ(tmr1Min.starts, 1);
    // Step s fills column s + 1, so column 3 holds step 2; column 7 is the average and column 8
    // the conclusion.
    EXPECT_EQ(cell(Q::FreqRun, 3), "60") << "the grid was not rebuilt";
}

TEST_F(TestRunFixture, StepsFillOneColumnPerMinuteAndTheAverageAtTheFifth)
{
    run.TryStartTest();
    // Idc is shown divided by 5: 84 gives 16.8, and the mean of these five readings, 83.6, gives
    // 16.72, shown as 16.7.
    const std::int16_t idc[] = {84, 84, 83, 83, 84};
    const auto setUp = [&](int step) {
        record.highPressure = 2900;
        record.Td = 91;
        record.Tao = -3;
        record.Idc = idc[step - 1];
        record.unit(1).Pcode = 13;
        record.unit(1).Tai = 25;
    };
    tick(4, setUp);
    for (int column = 2; column <= 5; ++column) {
        EXPECT_EQ(cell(Q::Pd, column), "2.900");
        EXPECT_EQ(cell(Q::Tao, column), "-3");
    }
    EXPECT_EQ(cell(Q::Idc, 2), "16.8");
    EXPECT_EQ(cell(Q::Td, 6), "");
    // After four ticks, column 6, which step 5 fills, and the average column are both still empty.
    EXPECT_EQ(cell(Q::Td, 7), "") << "no average before the fifth step";
    EXPECT_EQ(statusTexts.last(), "Test step: 4 / 5 ...");
    EXPECT_EQ(run.state(), State::running);

    tick(1, setUp);
    EXPECT_EQ(cell(Q::Pd, 6), "2.900");
    EXPECT_EQ(cell(Q::Pd, 7), "2.900");
    EXPECT_EQ(cell(Q::Idc, 7), "16.7");
    // Averages show one decimal, while step columns show temperatures as whole numbers.
    EXPECT_EQ(cell(Q::Td, 7), "91.0");
    EXPECT_EQ(cell(Q::Tao, 7), "-3.0");
    // A unit without a P code is not there: its readings were never measured, and its steps
    // and average say so.
    for (int column = 2; column <= 7; ++column) {
        // Unit E never gets a P code, so every step column and its average read -, whereas unit
        // A's rows hold readings.
        EXPECT_EQ(cell(Q::indoorColumn(5, Q::indoorPmv), column), "-") << "column " << column;
        EXPECT_NE(cell(Q::indoorColumn(1, Q::indoorTai), column), "-") << "column " << column;
    }
}

TEST_F(TestRunFixture, TheFifthStepFinishesAndJudges)
{
    run.TryStartTest();
    tick(5, [this](int) {
        record.Td = 60;
        record.Tc = 50;
        record.Tao = 30;
    });
    EXPECT_EQ(run.state(), State::finished);
    // After finishing, the run still reports testRunning, so TryStartTest stays blocked.
    EXPECT_TRUE(run.testRunning()) << "a finished test keeps blocking a new start";
    EXPECT_FALSE(tmr1Min.isActive());
    // The report picture turns to yes, while the trouble-shooting picture stays at error because
    // the test passed.
    EXPECT_EQ(reportPicture, "yes");
    EXPECT_TRUE(statusTexts.contains("Test running finished"));
    EXPECT_TRUE(run.testPassed());
    EXPECT_EQ(run.conclusion(), "Tested, system is OK!");
    EXPECT_EQ(run.conclusionColour(), DisplayColour::Green);
    EXPECT_EQ(troublePicture, "error");
    EXPECT_EQ(run.testRecord().sums(), TestRecord::Row{}) << "sums cleared after judging";
    // Outside demo mode, finishing does not arm the recycle timer.
    EXPECT_FALSE(tmrDemoRecycle.isActive());
}

TEST_F(TestRunFixture, AFailureSaysSoInRedAndOpensTroubleShooting)
{
    run.TryStartTest();
    tick(5, [this](int) {
        record.Td = 54; // below Tc + 5
        record.Tc = 50;
        record.Tao = 30;
    });
    EXPECT_FALSE(run.testPassed());
    EXPECT_EQ(run.conclusion(), "Sth. abnormal, Trouble shooting showed.");
    EXPECT_EQ(run.conclusionColour(), DisplayColour::Red);
    // A failure turns the trouble-shooting picture to yes.
    EXPECT_EQ(troublePicture, "yes");
    EXPECT_EQ(run.verdict().judged, TestVerdict::Judged::cool);
    EXPECT_FALSE(run.verdict().coolPass[1]);
}

// A retest stops the minute rhythm and the next test starts from empty sums.
TEST_F(TestRunFixture, RetestDuringATestDiscardsItWhole)
{
    run.TryStartTest();
    tick(2, [this](int) { record.Td = 200; });
    run.Menu_Retest_Click();

    EXPECT_EQ(run.state(), State::idle);
    EXPECT_EQ(run.testStep(), 0);
    EXPECT_FALSE(tmr1Min.isActive());
    EXPECT_EQ(statusTexts.last(), "Running retest");
    EXPECT_EQ(reportPicture, "error");
    EXPECT_EQ(troublePicture, "error");
    // The grid is cleared, so the Td of 200 from step 1 is gone.
    EXPECT_EQ(cell(Q::Td, 2), "");
    // The call bypasses tick's active-timer check to show that a tick arriving while stopped is
    // ignored.
    run.tmr1Min_Timer(); // a tick already queued changes nothing
    EXPECT_EQ(run.testStep(), 0);

    run.TryStartTest();
    tick(5, [this](int) { record.Td = 91; });
    // An average of exactly 91.0 shows that no sum from the discarded steps was carried into the
    // second test.
    EXPECT_EQ(cell(Q::Td, 7), "91.0");
}

TEST_F(TestRunFixture, RetestAfterAFailureClearsTheVerdict)
{
    run.TryStartTest();
    tick(5, [this](int) { record.Td = 0; });
    ASSERT_FALSE(run.testPassed());
    run.Menu_Retest_Click();
    EXPECT_EQ(run.verdict(), TestVerdict{});
    EXPECT_EQ(run.conclusion(), "");
    EXPECT_EQ(cell(Q::Td, ReportGridModel::conclusionColumn), "");
    EXPECT_EQ(run.grid().mark(Q::Td, ReportGridModel::conclusionColumn),
              ReportGridModel::Mark::none);
}

// Connection is judged by the P codes at the evaluation, not at the start.
TEST_F(TestRunFixture, AUnitGoneBeforeTheEvaluationIsNotJudged)
{
    run.TryStartTest();
    tick(5, [this](int step) {
        record.Td = 60;
        record.Tc = 50;
        record.Tao = 30;
        // The P code drops to 0 only before the fifth tick, which is also when the evaluation
        // runs.
        record.unit(2).Pcode = step < 5 ? 13 : 0; // and its readings would fail it
    });
    EXPECT_TRUE(run.testPassed());
    EXPECT_EQ(run.connectedUnits(), 1);
    for (int offset = 0; offset < Q::perIndoorUnit; ++offset)
        EXPECT_EQ(cell(Q::indoorColumn(2, offset), 8), "OFF");
}

TEST_F(TestRunFixture, ValveOpeningsNearTheTopOfTheirRangeStillAverage)
{
    record.unit(1).Pcode = 13;
    run.TryStartTest();
    // Five readings of 40000 total 200000, beyond 65535, yet the average comes out exact.
    tick(5, [this](int) { record.unit(1).PMVrun = 40000; });
    const int pmvRow = Q::indoorColumn(1, Q::indoorPmv);
    EXPECT_EQ(cell(pmvRow, 6), "40000");
    EXPECT_EQ(cell(pmvRow, 7), "40000.0");
}

TEST_F(TestRunFixture, DemoModeFeedsTheCannedRowsAndRecycles)
{
    int displays = 0;
    QObject::connect(&run, &TestRun::demoValuesLoaded, [&displays] { ++displays; });
    // Switched on before the start, demo mode makes each tick load the next demo row into the
    // record before reading it, emitting demoValuesLoaded once per load.
    run.mnuDemoMode_Click();
    EXPECT_EQ(statusTexts.last(), "Demo mode running ");
    run.TryStartTest();

    tick(1);
    EXPECT_EQ(displays, 1);
    // The demo row zeroes the fixture's mode and compressor time, but only after the start check
    // has passed.
    EXPECT_EQ(record.outdoorMode, 0);
    EXPECT_EQ(record.compStateTime, 0);
    tick(4);

    // Columns 2 to 6 must hold rows 1 to 5 of the demo table, as loaded into the record.
    const char* const td[] = {"91", "91", "91", "91", "91"};
    const char* const tao[] = {"39", "39", "39", "40", "40"};
    const char* const freq[] = {"85", "84", "84", "84", "84"};
    const char* const tm[] = {"9", "10", "10", "10", "10"};
    const char* const pmv[] = {"259", "264", "268", "270", "270"};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(cell(Q::Td, s + 2), td[s]);
        EXPECT_EQ(cell(Q::Tao, s + 2), tao[s]);
        EXPECT_EQ(cell(Q::Tc, s + 2), "53");
        EXPECT_EQ(cell(Q::FreqRun, s + 2), freq[s]);
        EXPECT_EQ(cell(Q::indoorColumn(1, Q::indoorTai), s + 2), "25");
        EXPECT_EQ(cell(Q::indoorColumn(1, Q::indoorTm), s + 2), tm[s]);
        EXPECT_EQ(cell(Q::indoorColumn(1, Q::indoorPmv), s + 2), pmv[s]);
    }
    EXPECT_EQ(cell(Q::Idc, 7), "16.7");
    EXPECT_EQ(cell(Q::Tmave, 7), "13.2");
    for (int offset = 0; offset < 5; ++offset) {
        for (int column = 2; column <= 7; ++column) {
            EXPECT_EQ(cell(Q::indoorColumn(5, offset), column),
                      cell(Q::indoorColumn(4, offset), column))
                << "unit E mirrors unit D, row offset " << offset << " column " << column;
        }
    }
    // The demo rows give all five units a P code, so all five are judged and all pass.
    EXPECT_EQ(run.connectedUnits(), 5);
    EXPECT_TRUE(run.testPassed());
    // A finished demo test arms the recycle timer, and its tick returns the run to idle.
    EXPECT_TRUE(tmrDemoRecycle.isActive());

    run.tmrDemoRecycle_Timer();
    EXPECT_FALSE(tmrDemoRecycle.isActive());
    EXPECT_EQ(run.state(), State::idle);
}

TEST_F(TestRunFixture, DemoSwitchedOnMidTestTakesOverFromTheNextStep)
{
    run.TryStartTest();
    // Steps 1 to 3 read Td 70 from the record, and the demo takes over from step 4, column 5.
    tick(3, [this](int) { record.Td = 70; });
    run.mnuDemoMode_Click();
    tick(2);
    EXPECT_EQ(cell(Q::Td, 4), "70");
    EXPECT_EQ(cell(Q::Td, 5), "91");
    EXPECT_EQ(cell(Q::Td, 6), "91");

    run.mnuDemoMode_Click();
    EXPECT_EQ(statusTexts.last(), "Demo mode canceled");
    EXPECT_TRUE(tmrDemoRecycle.isActive()) << "switching off leaves a pending recycle";
}

} // namespace
} // namespace kz
