/*
 * Tests TrendHistory, a bounded ring of timestamped LiveRecord samples whose plotted channels are
 * read back as windows of points ending at a chosen now, optionally thinned to a point budget,
 * along with start and step marks. The tests also cover AxisTicks, which picks axis ranges and
 * steps. Samples come from recordFor, whose values reveal the sample number, so each test can tell
 * which samples a window, a full ring or a thinning kept. Further cases fix scaling, which fields
 * count as readings and where curves break.
 */
#include "history/TrendHistory.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kz;

namespace {

constexpr std::int64_t minuteMs = 60000;

// A record whose plotted values tell the sample apart: Td follows the counter, the others are
// offsets of it, and unit 2 is the only one connected.
LiveRecord recordFor(int n)
{
    LiveRecord r;
    r.Td = std::int16_t(n);
    r.Tc = std::int16_t(n + 1);
    r.Ts = std::int16_t(n + 2);
    r.Tao = std::int16_t(n + 3);
    // With the scaling checked below, 2500 reads back as 2.5 MPa and -40 as -0.04.
    r.highPressure = 2500;
    r.lowPressure = -40;
    r.runFreq = 60;
    // UnitOn decides whether a unit's channels give points: unit 3 holds a Tai but is off, and
    // UnconnectedUnitsGiveNoPoints expects nothing from it.
    r.unit(2).UnitOn = true;
    r.unit(2).Tai = std::int16_t(20 + n);
    r.unit(2).Tm = std::int16_t(10 + n);
    r.unit(3).Tai = -64; // empty bytes of a unit that is not there
    return r;
}

std::vector<double> values(const std::vector<TrendHistory::Point>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back(p.value);
    return out;
}

} // namespace

TEST(TrendHistoryTest, ReadsEachChannelThroughTheFieldTableScaled)
{
    TrendHistory history(8);
    history.append(1000, recordFor(7));
    struct Case {
        int channel;
        double value;
    };
    // For n = 7: Td 7, Tc 8, Ts 9, Tao 10, unit 2's Tai 27 and Tm 17, and the two pressures come
    // back divided by 1000.
    const Case cases[] = {{TrendHistory::Td, 7},
                          {TrendHistory::Tc, 8},
                          {TrendHistory::Ts, 9},
                          {TrendHistory::Tao, 10},
                          {TrendHistory::highPressure, 2.5},
                          {TrendHistory::lowPressure, -0.04},
                          {TrendHistory::runFreq, 60},
                          {TrendHistory::taiOf(2), 27},
                          {TrendHistory::tmOf(2), 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TrendHistory::channel(c.channel).name);
        const auto points = history.window(c.channel, 1000, minuteMs);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(points[0].value, c.value, 1e-9);
        EXPECT_EQ(points[0].timeMs, 1000);
    }
    EXPECT_STREQ(TrendHistory::channel(TrendHistory::highPressure).unit, "MPa");
    EXPECT_EQ(TrendHistory::channel(TrendHistory::tmOf(4)).indoorUnit, 4);
}

TEST(TrendHistoryTest, UnconnectedUnitsGiveNoPoints)
{
    TrendHistory history(8);
    history.append(0, recordFor(1));
    EXPECT_TRUE(history.window(TrendHistory::taiOf(3), 0, minuteMs).empty());
    EXPECT_FALSE(history.unitSeen(3, 0, minuteMs));
    EXPECT_TRUE(history.unitSeen(2, 0, minuteMs));
    // A unit number out of range answers false, and channelCount, which names no channel, yields
    // an empty window.
    EXPECT_FALSE(history.unitSeen(9, 0, minuteMs));
    EXPECT_TRUE(history.window(TrendHistory::channelCount, 0, minuteMs).empty());
}

TEST(TrendHistoryTest, FullRingKeepsTheNewestWithinItsBound)
{
    TrendHistory history(100);
    const std::size_t bound = history.memoryBound();
    // 1050 samples at 400 ms into a ring of 100 overwrite the oldest 950, leaving samples 950 to
    // 1049, and the memory bound taken before filling must not change.
    for (int n = 0; n < 1050; ++n)
        history.append(n * 400, recordFor(n));
    EXPECT_EQ(history.size(), 100u);
    EXPECT_EQ(history.memoryBound(), bound);
    EXPECT_EQ(history.oldestTimeMs(), 950 * 400);
    EXPECT_EQ(history.newestTimeMs(), 1049 * 400);
    const auto points = history.window(TrendHistory::Td, 1049 * 400, 60 * minuteMs);
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points.front().value, 950);
    EXPECT_EQ(points.back().value, 1049);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](auto& a, auto& b) { return a.timeMs < b.timeMs; }));
}

TEST(TrendHistoryTest, DayOfFramesFitsInAboutTenMegabytes)
{
    TrendHistory history;
    EXPECT_EQ(history.capacity(), TrendHistory::dayCapacity);
    EXPECT_LE(history.memoryBound(), 11u * 1000 * 1000);
}

struct WindowCase {
    const char* name;
    std::int64_t nowMs;
    std::int64_t spanMs;
    double first;
    double last;
    std::size_t count;
};

class TrendHistoryWindowTest : public testing::TestWithParam<WindowCase> {};

// Samples every 400 ms for 70 minutes: n at n × 400 ms.
TEST_P(TrendHistoryWindowTest, HoldsTheSamplesOfTheSpan)
{
    TrendHistory history(20000);
    // 150 samples a minute for 70 minutes gives 10500 samples; n % 30000 equals n here, and a ring
    // of 20000 drops none.
    for (int n = 0; n < 70 * 150; ++n)
        history.append(n * 400, recordFor(n % 30000));
    const WindowCase& c = GetParam();
    const auto points = history.window(TrendHistory::Td, c.nowMs, c.spanMs, 100000);
    ASSERT_EQ(points.size(), c.count);
    if (c.count > 0) {
        EXPECT_EQ(points.front().value, c.first);
        EXPECT_EQ(points.back().value, c.last);
    }
}

// Both ends count: 10 minutes are 1500 samples, so last10 runs from 8999 to 10499 and holds 1501.
// endsInThePast stops at now, 1000 × 400 ms, leaving the later samples out, and a now before the
// first sample gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Spans, TrendHistoryWindowTest,
    testing::Values(WindowCase{"last10", 10499 * 400, 10 * minuteMs, 8999, 10499, 1501},
                    WindowCase{"last60", 10499 * 400, 60 * minuteMs, 1499, 10499, 9001},
                    WindowCase{"longerThanHeld", 10499 * 400, 600 * minuteMs, 0, 10499, 10500},
                    WindowCase{"endsInThePast", 1000 * 400, 1 * minuteMs, 850, 1000, 151},
                    WindowCase{"beforeAnySample", -1, minuteMs, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrendHistoryTest, ThinningKeepsEndsAndExtremes)
{
    TrendHistory history(20000);
    for (int n = 0; n < 9000; ++n) {
        // A slow sine between -50 and 50 with two one-sample spikes: a thinned window must still
        // contain both.
        LiveRecord r = recordFor(int(std::lround(50 * std::sin(n / 300.0))));
        if (n == 4321)
            r.Td = 999; // a one-frame spike
        if (n == 6000)
            r.Td = -999;
        history.append(n * 400, r);
    }
    // Sixty minutes back from 9000 × 400 ms reaches exactly sample 0, so the unthinned window
    // holds all 9000.
    const auto all = history.window(TrendHistory::Td, 9000 * 400, 60 * minuteMs, 100000);
    const auto thinned = history.window(TrendHistory::Td, 9000 * 400, 60 * minuteMs, 2000);
    ASSERT_EQ(all.size(), 9000u);
    EXPECT_LE(thinned.size(), 2000u);
    EXPECT_GT(thinned.size(), 1000u);
    EXPECT_EQ(thinned.front().timeMs, all.front().timeMs);
    EXPECT_EQ(thinned.back().timeMs, all.back().timeMs);
    const auto v = values(thinned);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 999);
    EXPECT_EQ(*std::min_element(v.begin(), v.end()), -999);
    EXPECT_TRUE(std::is_sorted(thinned.begin(), thinned.end(),
                               [](auto& a, auto& b) { return a.timeMs < b.timeMs; }));
}

TEST(TrendHistoryTest, MarksTheStartAndEachSampleOnce)
{
    TrendHistory history(1000);
    history.append(0, recordFor(0));
    history.markStart(1000);
    for (int step = 1; step <= 5; ++step) {
        // Each step is marked twice, 50 ms apart, and only the first counts; the later step 0 adds
        // nothing, leaving the start and five steps.
        history.markStep(1000 + step * minuteMs, step);
        history.markStep(1000 + step * minuteMs + 50, step); // a redraw of the same grid
    }
    history.markStep(9 * minuteMs, 0); // the grid rebuilt before any step
    auto marks = history.marks(10 * minuteMs, 10 * minuteMs);
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[0].kind, TrendHistory::MarkKind::start);
    for (int step = 1; step <= 5; ++step) {
        EXPECT_EQ(marks[std::size_t(step)].step, step);
        EXPECT_EQ(marks[std::size_t(step)].timeMs, 1000 + step * minuteMs);
    }
    // A span of 8.5 minutes back from minute 10 begins at 90000 ms, after the start at 1000 and
    // step 1 at 61000, so only steps 2 to 5 remain.
    EXPECT_EQ(history.marks(10 * minuteMs, 8 * minuteMs + 30000).size(), 4u);

    // A retest starts a new run of sample times.
    history.markStart(20 * minuteMs);
    // Step 1 is kept again after the new start, so a two-minute window from minute 19 holds this
    // start and this step.
    history.markStep(21 * minuteMs, 1);
    EXPECT_EQ(history.marks(21 * minuteMs, 2 * minuteMs).size(), 2u);
}

TEST(TrendHistoryTest, MarksOlderThanTheRingAreDropped)
{
    TrendHistory history(10);
    // The ring of 10 ends up holding 21000 to 30000 ms, so the mark at 0 precedes every kept
    // sample and is gone.
    history.markStart(0);
    for (int n = 1; n <= 30; ++n)
        history.append(n * 1000, recordFor(n));
    EXPECT_TRUE(history.marks(30000, 600 * minuteMs).empty());
}

// Until a frame carrying a field has been decoded, the record holds the zero it started with:
// such a field is no reading and gives no point, so no curve starts with a drop to zero.
TEST(TrendHistoryTest, FieldsAreDrawnOnlyOnceTheirFrameWasDecoded)
{
    struct Case {
        const char* name;
        std::vector<int> frameTypes;                     // decoded in this order, one sample each
        std::vector<std::pair<int, std::size_t>> points; // channel, points drawn
    };
    // The third argument of append is the frame type just decoded; a field gives points from the
    // first sample whose frame carried it onward. runFreq and lowPressure come with type 0, Td,
    // Tao and highPressure with type 1, and the unit channels need types 2 and 3 both. So "status
    // first" gives runFreq three points and Td two.
    const Case cases[] = {
        {"status first",
         {0, 1, 1},
         {{TrendHistory::runFreq, 3},
          {TrendHistory::Td, 2},
          {TrendHistory::highPressure, 2},
          {TrendHistory::taiOf(2), 0}}},
        {"temperatures first",
         {1, 0},
         {{TrendHistory::Tao, 2}, {TrendHistory::runFreq, 1}, {TrendHistory::lowPressure, 1}}},
        {"indoor needs status and sensors",
         {2, 3, 3},
         {{TrendHistory::taiOf(2), 2}, {TrendHistory::tmOf(2), 2}, {TrendHistory::Td, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendHistory history(100);
        for (std::size_t n = 0; n < c.frameTypes.size(); ++n)
            history.append(std::int64_t(n) * 400, recordFor(int(n)), c.frameTypes[n]);
        for (const auto& [channel, count] : c.points) {
            SCOPED_TRACE(TrendHistory::channel(channel).name);
            EXPECT_EQ(history.window(channel, 10000, minuteMs).size(), count);
        }
    }

    // A sample in which nothing is a reading yet is not kept at all, and a cleared history (a
    // new source) waits for the frames again.
    TrendHistory history(100);
    history.append(0, LiveRecord{}, 2);
    EXPECT_EQ(history.size(), 0u);
    history.append(400, recordFor(1), 1);
    history.clear();
    // After clear the type 1 seen before counts no more, so Td gives nothing while runFreq, from
    // this type 0, gives its one point.
    history.append(800, recordFor(2), 0);
    EXPECT_TRUE(history.window(TrendHistory::Td, 800, minuteMs).empty());
    EXPECT_EQ(history.window(TrendHistory::runFreq, 800, minuteMs).size(), 1u);
}

// Frames every 400 ms with one silence: the first point after a silence longer than gapMs
// starts a new run; a shorter pause (a few lost frames) does not break the curve.
TEST(TrendHistoryTest, ASilenceLongerThanTheGapBreaksTheCurve)
{
    struct Case {
        const char* name;
        std::int64_t silenceMs;
        bool breaks;
    };
    const Case cases[] = {{"lost frames", 2000, false},
                          {"just the gap", TrendHistory::gapMs, false},
                          {"link down", TrendHistory::gapMs + 1, true},
                          {"an hour away", 60 * minuteMs, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendHistory history(1000);
        std::int64_t t = 0;
        for (int n = 0; n < 10; ++n, t += 400)
            history.append(t, recordFor(n));
        // After the loop t is 400 past sample 9, so this puts sample 10 exactly silenceMs after
        // it; gapMs itself keeps the curve whole, one millisecond more breaks it.
        t += c.silenceMs - 400;
        for (int n = 10; n < 20; ++n, t += 400)
            history.append(t, recordFor(n));
        const auto points = history.window(TrendHistory::Td, t, 120 * minuteMs);
        ASSERT_EQ(points.size(), 20u);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i].gapBefore, c.breaks && i == 10) << i;
    }
}

// A unit that was away leaves its curves broken too, while the outdoor curves run on.
TEST(TrendHistoryTest, AUnitAwayLongerThanTheGapBreaksItsCurves)
{
    TrendHistory history(1000);
    for (int n = 0; n < 60; ++n) {
        LiveRecord r = recordFor(n);
        // Unit 2 is off for samples 10 to 39, so its Tai jumps from 3600 to 16000 ms; that 12400
        // ms silence breaks the curve once, at sample 40, index 10 of the 30 points.
        r.unit(2).UnitOn = n < 10 || n >= 40; // away for 12 s
        history.append(n * 400, r);
    }
    const auto tai = history.window(TrendHistory::taiOf(2), 60 * 400, minuteMs);
    ASSERT_EQ(tai.size(), 30u);
    EXPECT_TRUE(tai[10].gapBefore);
    EXPECT_EQ(std::count_if(tai.begin(), tai.end(), [](auto& p) { return p.gapBefore; }), 1);
    const auto td = history.window(TrendHistory::Td, 60 * 400, minuteMs);
    EXPECT_TRUE(std::none_of(td.begin(), td.end(), [](auto& p) { return p.gapBefore; }));
}

// Thinning keeps both ends of every run, so the break stays where the silence was.
TEST(TrendHistoryTest, ThinningKeepsTheEndsOfEveryRun)
{
    TrendHistory history(20000);
    std::int64_t t = 0;
    for (int n = 0; n < 9000; ++n, t += 400) {
        if (n == 3000)
            t += 10 * minuteMs; // the link was down for ten minutes
        history.append(t, recordFor(n % 100));
    }
    const std::int64_t lastBefore = 2999 * 400;
    const std::int64_t firstAfter = 3000 * 400 + 10 * minuteMs;
    // 120 minutes covers all 4.2 million ms recorded; thinned to 500, the last point before the
    // silence and the first after it must still stand side by side.
    const auto thinned = history.window(TrendHistory::Td, t, 120 * minuteMs, 500);
    EXPECT_LE(thinned.size(), 500u);
    const auto gap =
        std::find_if(thinned.begin(), thinned.end(), [](auto& p) { return p.gapBefore; });
    ASSERT_NE(gap, thinned.end());
    ASSERT_NE(gap, thinned.begin());
    EXPECT_EQ(gap->timeMs, firstAfter);
    EXPECT_EQ(std::prev(gap)->timeMs, lastBefore);
    EXPECT_EQ(std::count_if(thinned.begin(), thinned.end(), [](auto& p) { return p.gapBefore; }),
              1);
}

struct TicksCase {
    const char* name;
    double low;
    double high;
    int maxIntervals;
    double finestStep;
    AxisTicks expected;
};

class AxisTicksTest : public testing::TestWithParam<TicksCase> {};

TEST_P(AxisTicksTest, StepsOfOneTwoOrFiveOnWholeSteps)
{
    const TicksCase& c = GetParam();
    // nice widens the range to a step of 1, 2 or 5 times a power of ten with at most maxIntervals
    // intervals: for 56.6 to 76.7 with 6, step 2 would need 56 to 78, 11 intervals, so step 5
    // gives 55 to 80.
    const AxisTicks ticks = AxisTicks::nice(c.low, c.high, c.maxIntervals, c.finestStep);
    EXPECT_NEAR(ticks.low, c.expected.low, 1e-12);
    EXPECT_NEAR(ticks.high, c.expected.high, 1e-12);
    EXPECT_NEAR(ticks.step, c.expected.step, 1e-12);
    EXPECT_EQ(ticks.decimals, c.expected.decimals);
    // Whatever the case: the values stay inside, and the labels show every tick exactly.
    EXPECT_LE(ticks.low, c.low + 1e-12);
    EXPECT_GE(ticks.high, c.high - 1e-12);
    const double intervals = (ticks.high - ticks.low) / ticks.step;
    EXPECT_NEAR(intervals, std::round(intervals), 1e-9);
    EXPECT_LE(std::lround(intervals), c.maxIntervals);
    // The label of the first tick above low, printed with decimals places, must read back as the
    // tick value, so decimals suffices for the step.
    const QString label = QString::number(ticks.low + ticks.step, 'f', ticks.decimals);
    EXPECT_NEAR(label.toDouble(), ticks.low + ticks.step, 1e-12) << label.toStdString();
}

// A flat range widens by finestStep on each side: 2.5 becomes 2.499 to 2.501 with step 0.001 and 3
// decimals. In wideningNeedsALargerStep, step 2 over 0.9 to 10.1 would take 0 to 12, six intervals
// against five allowed, so step 5 gives 0 to 15.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisTicksTest,
    testing::Values(TicksCase{"tenMinutes", -10, 0, 6, 1, {-10, 0, 2, 0}},
                    TicksCase{"thirtyMinutes", -30, 0, 6, 1, {-30, 0, 5, 0}},
                    TicksCase{"anHour", -60, 0, 6, 1, {-60, 0, 10, 0}},
                    TicksCase{"temperatures", 56.6, 76.7, 6, 1, {55, 80, 5, 0}},
                    TicksCase{"pressures", -0.04, 2.5, 6, 0.001, {-0.5, 2.5, 0.5, 1}},
                    TicksCase{"smallPressureSwing", 2.412, 2.468, 6, 0.001, {2.41, 2.47, 0.01, 2}},
                    TicksCase{"flatPressure", 2.5, 2.5, 6, 0.001, {2.499, 2.501, 0.001, 3}},
                    TicksCase{"flatTemperature", 24, 24, 6, 1, {23, 25, 1, 0}},
                    TicksCase{"wideningNeedsALargerStep", 0.9, 10.1, 5, 0.1, {0, 15, 5, 0}},
                    TicksCase{"belowZero", -23.5, -3.2, 6, 1, {-25, 0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
