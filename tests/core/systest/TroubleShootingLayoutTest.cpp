/*
 * Checks how the troubleshooting tab lays out its reason frames for a test verdict. Each verdict
 * case builds a verdict with failed(), passes it with an empty previous layout to forVerdict, and
 * compares the chosen container and the place of every shown frame through expectShown. The
 * sequence test feeds each result back in as the previous layout, because frames that become
 * hidden must keep their last place. Further tests cover which tab a click opens, rounding from
 * twips to pixels, and the container's overall size.
 */
#include "systest/TroubleShootingLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

// Google Test uses this overload to print a QRect in failure messages, so a wrong pixel case shows
// its four numbers.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ')';
}

namespace kz {

// Declared in kz so that argument-dependent lookup finds it for Place values in the EXPECT_EQ
// checks below.
void PrintTo(const TroubleShootingLayout::Place& p, std::ostream* os)
{
    *os << '(' << p.left << ", " << p.top << ", " << p.width << ", " << p.height << ')';
}

namespace {

using Layout = TroubleShootingLayout;
using Judged = TestVerdict::Judged;
using Container = Layout::Container;
using Place = Layout::Place;
using Frame = Layout::Frame;

// Starts from a default TestVerdict and marks only the listed criteria as failed. testPassed is
// true only when both lists are empty, so failed(Judged::cool, {}) gives a passed verdict.
TestVerdict failed(Judged judged, std::initializer_list<int> coolFailed,
                   std::initializer_list<int> heatFailed = {})
{
    TestVerdict verdict;
    verdict.judged = judged;
    for (int i : coolFailed)
        verdict.coolPass[i] = false;
    for (int i : heatFailed)
        verdict.heatPass[i] = false;
    verdict.testPassed = coolFailed.size() + heatFailed.size() == 0;
    return verdict;
}

// The shown frames with their places; every other frame must be hidden.
using Shown = std::vector<std::pair<Frame, Place>>;

// Walks every frame index, not only the listed ones, so a frame left visible by mistake also
// fails. A hidden frame's place is not checked here; the sequence test checks those separately.
void expectShown(const Layout& layout, const Shown& shown)
{
    for (int f = 0; f < Layout::frameCount; ++f) {
        const auto frame = static_cast<Frame>(f);
        auto it = std::find_if(shown.begin(), shown.end(),
                               [frame](const auto& entry) { return entry.first == frame; });
        const QString name = Layout::frameName(frame);
        EXPECT_EQ(layout.frames[f].visible, it != shown.end()) << qPrintable(name);
        if (it != shown.end()) {
            EXPECT_EQ(layout.frames[f].place, it->second) << qPrintable(name);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// One verdict on the tab as drawn

struct VerdictCase {
    const char* name;
    TestVerdict verdict;
    Container container;
    Shown shown;
};

void PrintTo(const VerdictCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each VerdictCase starts from an empty Layout, so a case never inherits places from an earlier
// one.
class TroubleShootingVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(TroubleShootingVerdict, ShowsTheFramesOfTheFailedCriteriaWithoutGaps)
{
    const Layout layout = Layout::forVerdict(GetParam().verdict, Layout());
    EXPECT_EQ(layout.container, GetParam().container);
    expectShown(layout, GetParam().shown);
}

// Cool criterion 1 maps to Reason1, criterion 2 to Reason2, and criteria 3 to 7 to Reason3. When 1
// and 2 both fail, they share the first row (left 60 and 5580); otherwise one frame spans the full
// width of 11625. Reason3 moves up from top 2160 to 0 when neither of the first two is shown.
const VerdictCase verdictCases[] = {
    {"NoEvaluationYet", TestVerdict{}, Container::fraCool, {}},
    {"CoolOnlyTc",
     failed(Judged::cool, {2}),
     Container::fraCool,
     {{Frame::fraCoolReason2, {60, 0, 11625, 2535}}}},
    {"CoolOnlyTd",
     failed(Judged::cool, {1}),
     Container::fraCool,
     {{Frame::fraCoolReason1, {60, 0, 11625, 2535}}}},
    {"CoolTdTcAndOneUnit",
     failed(Judged::cool, {1, 2, 4}),
     Container::fraCool,
     {{Frame::fraCoolReason1, {60, 0, 5625, 2535}},
      {Frame::fraCoolReason2, {5580, 0, 6105, 2535}},
      {Frame::fraCoolReason3, {60, 2160, 11625, 4695}}}},
    {"CoolTdAndFirstUnit",
     failed(Judged::cool, {1, 3}),
     Container::fraCool,
     {{Frame::fraCoolReason1, {60, 0, 11625, 2535}},
      {Frame::fraCoolReason3, {60, 2160, 11625, 4695}}}},
    {"CoolTcAndLastUnit",
     failed(Judged::cool, {2, 7}),
     Container::fraCool,
     {{Frame::fraCoolReason2, {60, 0, 11625, 2535}},
      {Frame::fraCoolReason3, {60, 2160, 11625, 4695}}}},
    {"CoolOnlyUnits",
     failed(Judged::cool, {3, 5}),
     Container::fraCool,
     {{Frame::fraCoolReason3, {60, 0, 11625, 4695}}}},
    // The container follows the criteria judged, not the flags of the other mode nor the mode the
    // outdoor unit reports later.
    {"CoolJudgedWithHeatingFlagsFalse",
     failed(Judged::cool, {1}, {1, 3}),
     Container::fraCool,
     {{Frame::fraCoolReason1, {60, 0, 11625, 2535}}}},
    {"HeatOnlyUnit",
     failed(Judged::heat, {}, {4}),
     Container::fraHeat,
     {{Frame::fraHeatReason2, {60, 0, 11625, 5535}}}},
    {"HeatOutdoorAndUnit",
     failed(Judged::heat, {}, {1, 3}),
     Container::fraHeat,
     {{Frame::fraHeatReason1, {60, 0, 11625, 1455}},
      {Frame::fraHeatReason2, {60, 1320, 11625, 5535}}}},
    {"HeatOnlyOutdoor",
     failed(Judged::heat, {}, {1}),
     Container::fraHeat,
     {{Frame::fraHeatReason1, {60, 0, 11625, 1455}}}},
    {"HeatJudgedWithCoolingFlagsFalse",
     failed(Judged::heat, {1, 2, 3}, {7}),
     Container::fraHeat,
     {{Frame::fraHeatReason2, {60, 0, 11625, 5535}}}},
};

// Test names come from each case's name field, so the names must be unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, TroubleShootingVerdict, ::testing::ValuesIn(verdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Verdicts one after another: only the frames of failed criteria move

TEST(TroubleShootingLayoutSequence, FramesOfPassedCriteriaKeepTheirLastPlace)
{
    // Cool {1, 2} puts Reason1 and Reason2 side by side. The next verdict hides both, and they
    // must keep those half-width places rather than return to their design places.
    Layout layout = Layout::forVerdict(failed(Judged::cool, {1, 2}), Layout());
    layout = Layout::forVerdict(failed(Judged::cool, {6}), layout);
    expectShown(layout, {{Frame::fraCoolReason3, {60, 0, 11625, 4695}}});
    EXPECT_EQ(layout.frames[Frame::fraCoolReason1].place, (Place{60, 0, 5625, 2535}));
    EXPECT_EQ(layout.frames[Frame::fraCoolReason2].place, (Place{5580, 0, 6105, 2535}));

    // Switching to heat hides every cool frame, and cool Reason3 must still hold the full-height
    // place from the verdict before.
    layout = Layout::forVerdict(failed(Judged::heat, {}, {1}), layout);
    EXPECT_EQ(layout.container, Container::fraHeat);
    expectShown(layout, {{Frame::fraHeatReason1, {60, 0, 11625, 1455}}});
    EXPECT_EQ(layout.frames[Frame::fraCoolReason3].place, (Place{60, 0, 11625, 4695}));

    // Only Reason2 is laid out again, at full width. Reason1 keeps the half-width place it was
    // given three verdicts earlier.
    layout = Layout::forVerdict(failed(Judged::cool, {2}), layout);
    expectShown(layout, {{Frame::fraCoolReason2, {60, 0, 11625, 2535}}});
    EXPECT_EQ(layout.frames[Frame::fraCoolReason1].place, (Place{60, 0, 5625, 2535}));
    EXPECT_EQ(layout.frames[Frame::fraCoolReason3].place, (Place{60, 0, 11625, 4695}));
}

// ---------------------------------------------------------------------------------------------
// Opening the tab

struct ClickCase {
    int current;
    int previous;
    bool testPassed;
    int expected;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << "tab " << c.previous << " -> " << c.current << (c.testPassed ? ", passed" : ", failed");
}

class TroubleShootingTabClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(TroubleShootingTabClick, OpensOnlyAfterAFailedTest)
{
    // Only testPassed varies between cases; the failed criterion is the same in each.
    TestVerdict verdict = failed(Judged::cool, {1});
    verdict.testPassed = GetParam().testPassed;
    EXPECT_EQ(Layout::tabAfterClick(GetParam().current, GetParam().previous, verdict),
              GetParam().expected);
}

// Clicking tab 4 after a passed test returns the previous tab (4 from 2 gives 2, 4 from 0 gives
// 0). After a failed test it opens tab 4. Clicks on any other tab are returned unchanged whatever
// the verdict.
INSTANTIATE_TEST_SUITE_P(Cases, TroubleShootingTabClick,
                         ::testing::Values(ClickCase{4, 2, true, 2}, ClickCase{4, 0, true, 0},
                                           ClickCase{4, 2, false, 4}, ClickCase{1, 4, true, 1},
                                           ClickCase{3, 4, false, 3}));

// ---------------------------------------------------------------------------------------------
// Twips to pixels

struct PixelCase {
    Frame frame;
    double pixelsPerTwip;
    QRect expected;
};

void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << qPrintable(Layout::frameName(c.frame)) << " at " << c.pixelsPerTwip << " px/twip";
}

class TroubleShootingPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TroubleShootingPixels, RoundsTheEdges)
{
    EXPECT_EQ(Layout::toPixels(Layout::designPlace(GetParam().frame), GetParam().pixelsPerTwip),
              GetParam().expected);
}

// Edges are rounded, not sizes. At 0.08 px/twip, the heat frame's left edge 60 gives 4.8, which
// rounds to 5, and its right edge 11685 gives 934.8, which rounds to 935, so the width is 930.
INSTANTIATE_TEST_SUITE_P(
    Cases, TroubleShootingPixels,
    ::testing::Values(PixelCase{Frame::fraCoolReason1, 1.0 / 15, QRect(4, 0, 375, 169)},
                      PixelCase{Frame::fraCoolReason2, 1.0 / 15, QRect(372, 0, 407, 169)},
                      PixelCase{Frame::fraCoolReason3, 1.0 / 15, QRect(4, 144, 775, 313)},
                      PixelCase{Frame::fraCoolReason1, 0.08, QRect(5, 0, 450, 203)},
                      // Top 105.6 and bottom 548.4 px: 442 high, not the 442.8 of the height.
                      PixelCase{Frame::fraHeatReason2, 0.08, QRect(5, 106, 930, 442)}));

TEST(TroubleShootingExtent, SpansTheWidestAndLowestFrame)
{
    // Width 11745 is the 60 left margin plus 11625 plus another 60. Height 6855 is both 2160 +
    // 4695 for cool Reason3 and 1320 + 5535 for heat Reason2.
    EXPECT_EQ(Layout::containerExtent(), (Place{0, 0, 11745, 6855}));
}

} // namespace
} // namespace kz
