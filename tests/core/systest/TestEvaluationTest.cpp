/*
 * Checks the judgement made after a test: TestEvaluation::evaluate takes the per-column sums, the
 * live record's mode and P codes, and the criteria, then returns a verdict and marks the average
 * and conclusion columns of the grid. The fixture holds these four inputs, and its helpers write
 * sums by column and mark units as connected before each run. The cases cover the cooling outdoor
 * criteria at their exact limits, the per-unit coil criterion, the heating threshold chosen by the
 * number of connected units, the modes treated as cooling, units without a P code and the all-pass
 * case.
 */
#include "systest/TestEvaluation.h"
#include "systest/TestQuantities.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kz {
namespace {

namespace Q = TestQuantities;
using Mark = ReportGridModel::Mark;
using Judged = TestVerdict::Judged;

constexpr int coolMode = 1;
constexpr int heatMode = 2;

// A test whose sums are given column by column, judged against a live record of a mode and the
// connected units.
class Evaluation : public ::testing::Test {
protected:
    // Columns are 1-based quantity numbers; at() throws for a column outside the sums array, and a
    // later call overwrites an earlier sum for the same column.
    void setSums(std::initializer_list<std::pair<int, std::int32_t>> columnSums)
    {
        for (const auto& [column, sum] : columnSums)
            sums.at(static_cast<std::size_t>(column - 1)) = sum;
    }
    void connect(std::initializer_list<int> units)
    {
        // A P code of 13 is what marks a unit as connected here; units whose P code is never set
        // are not judged.
        for (int u : units)
            record.unit(u).Pcode = 13;
    }
    // Sums that pass every cooling criterion for unit u with the default criteria.
    void coolingUnitPasses(int u)
    {
        // Tai 125 minus AVE(45, 40, 48) = 44 gives 81, well above the 35 the coil-mean test shows
        // as the limit.
        setSums({{Q::indoorColumn(u, Q::indoorTai), 125},
                 {Q::indoorColumn(u, Q::indoorTc1), 45},
                 {Q::indoorColumn(u, Q::indoorTc2), 40},
                 {Q::indoorColumn(u, Q::indoorTm), 48}});
    }
    // evaluate writes marks and conclusions into grid; the heating test resets grid before its
    // second run so those checks see only that run.
    TestEvaluation::Outcome run() { return TestEvaluation::evaluate(sums, record, criteria, grid); }
    QString conclusion(int row) const { return grid.text(row, ReportGridModel::conclusionColumn); }
    Mark conclusionMark(int row) const { return grid.mark(row, ReportGridModel::conclusionColumn); }
    Mark averageMark(int row) const { return grid.mark(row, ReportGridModel::averageColumn); }

    TestEvaluation::Sums sums{};
    LiveRecord record;
    Criteria criteria;
    ReportGridModel grid;
};

TEST(EvaluationAve, RoundsTheMeanOfThree)
{
    // Each case rounds the true mean: 133 / 3 = 44.33 gives 44, 2 / 3 = 0.67 gives 1, -2 / 3 gives
    // -1, and the last total, 300001, exceeds 16 bits yet still gives 100000.
    EXPECT_EQ(TestEvaluation::AVE(45, 40, 48), 44);
    EXPECT_EQ(TestEvaluation::AVE(1, 1, 0), 1);
    EXPECT_EQ(TestEvaluation::AVE(-1, -1, 0), -1);
    EXPECT_EQ(TestEvaluation::AVE(100000, 100000, 100001), 100000);
}

struct CoolingCase {
    const char* name;
    std::int32_t tdSum;
    std::int32_t taoSum;
    bool aPasses;
    bool bPasses;
};

class CoolingOutdoor : public Evaluation, public ::testing::WithParamInterface<CoolingCase> {};

// Tc sum 430 throughout: a) needs Td >= 455, b) needs Tao <= 405 (Coolz1 = Coolz2 = 5).
TEST_P(CoolingOutdoor, JudgesBothCriteriaAndMarksTheirRows)
{
    const CoolingCase& c = GetParam();
    record.outdoorMode = coolMode;
    connect({1});
    coolingUnitPasses(1);
    // Unit A passes throughout, so testPassed depends only on the two outdoor criteria; 455 and
    // 405 are the Tc sum 430 plus and minus 25.
    setSums({{Q::Td, c.tdSum}, {Q::Tc, 430}, {Q::Tao, c.taoSum}});

    const TestEvaluation::Outcome outcome = run();

    EXPECT_EQ(outcome.verdict.judged, Judged::cool);
    // coolPass is indexed by criterion: 1 and 2 are outdoor criteria a) and b), and entries from 3
    // on hold one indoor unit each, as the coil-mean test shows for units A and B.
    EXPECT_EQ(outcome.verdict.coolPass[1], c.aPasses);
    EXPECT_EQ(outcome.verdict.coolPass[2], c.bPasses);
    EXPECT_EQ(outcome.verdict.testPassed, c.aPasses && c.bPasses);
    EXPECT_EQ(averageMark(Q::Td), c.aPasses ? Mark::none : Mark::red);
    EXPECT_EQ(averageMark(Q::Tao), c.bPasses ? Mark::none : Mark::red);
    // Tc feeds both criteria, so its average turns red and its conclusion NO if either criterion
    // fails.
    EXPECT_EQ(averageMark(Q::Tc), c.aPasses && c.bPasses ? Mark::none : Mark::red);
    EXPECT_EQ(conclusion(Q::Td), c.aPasses ? "OK" : "NO");
    EXPECT_EQ(conclusionMark(Q::Td), c.aPasses ? Mark::green : Mark::red);
    EXPECT_EQ(conclusion(Q::Tao), c.bPasses ? "OK" : "NO");
    EXPECT_EQ(conclusion(Q::Tc), c.aPasses && c.bPasses ? "OK" : "NO");
    EXPECT_EQ(conclusion(Q::Tmave), "OK") << "the heating flag stays true";
}

INSTANTIATE_TEST_SUITE_P(Sums, CoolingOutdoor,
                         ::testing::Values(CoolingCase{"bothPass", 455, 405, true, true},
                                           CoolingCase{"tdOneShort", 454, 405, false, true},
                                           CoolingCase{"taoOneHigh", 455, 406, true, false},
                                           CoolingCase{"bothFail", 400, 500, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unit B misses by one: 78 - 44 = 34, while unit A's identical coil sums pass because its Tai is
// higher.
TEST_F(Evaluation, CoolingUnitCriterionUsesTheRoundedCoilMean)
{
    record.outdoorMode = coolMode;
    setSums({{Q::Td, 455}, {Q::Tc, 430}, {Q::Tao, 400}});
    connect({1, 2});
    coolingUnitPasses(1); // 125 - AVE(45, 40, 48) = 81 >= 35
    setSums({{Q::indoorColumn(2, Q::indoorTai), 78},
             {Q::indoorColumn(2, Q::indoorTc1), 45},
             {Q::indoorColumn(2, Q::indoorTc2), 40},
             {Q::indoorColumn(2, Q::indoorTm), 48}}); // 78 - 44 = 34 < 35

    const TestEvaluation::Outcome outcome = run();

    EXPECT_EQ(outcome.connectedUnits, 2);
    EXPECT_TRUE(outcome.verdict.coolPass[3]);
    EXPECT_FALSE(outcome.verdict.coolPass[4]);
    EXPECT_FALSE(outcome.verdict.testPassed);
    // A failed unit marks all four rows of its criterion red with NO, while its PMV row, which is
    // not part of the criterion, stays unmarked and OK.
    for (int offset : {Q::indoorTai, Q::indoorTc1, Q::indoorTc2, Q::indoorTm}) {
        EXPECT_EQ(averageMark(Q::indoorColumn(1, offset)), Mark::none) << offset;
        EXPECT_EQ(averageMark(Q::indoorColumn(2, offset)), Mark::red) << offset;
        EXPECT_EQ(conclusion(Q::indoorColumn(2, offset)), "NO") << offset;
    }
    EXPECT_EQ(conclusion(Q::indoorColumn(2, Q::indoorPmv)), "OK");
    EXPECT_EQ(averageMark(Q::indoorColumn(2, Q::indoorPmv)), Mark::none);
}

TEST_F(Evaluation, HeatingUsesTheThresholdOfTheConnectedCount)
{
    record.outdoorMode = heatMode;
    // Heatz2 is indexed by the number of connected units; with units A and C connected, entry 2
    // applies, 10 in this run and 13 in the second.
    criteria.Heatz2 = {0, 13, 10, 13, 13, 13};
    connect({1, 3});
    setSums({{Q::Td, 300}, {Q::Tmave, 275}}); // 300 >= 275 + 25
    for (int u : {1, 3}) {
        setSums({{Q::indoorColumn(u, Q::indoorTai), 100},
                 {Q::indoorColumn(u, Q::indoorTm), 150}}); // passes with 10, not with 13
    }
    setSums({{Q::Tc, 0}, {Q::Tao, 999}}); // cooling would fail; it is not judged

    const TestEvaluation::Outcome outcome = run();

    EXPECT_EQ(outcome.verdict.judged, Judged::heat);
    EXPECT_EQ(outcome.connectedUnits, 2);
    EXPECT_TRUE(outcome.verdict.testPassed);
    // When heating is judged, coolPass stays all passed, so the cooling sums set up to fail have
    // no effect.
    EXPECT_EQ(outcome.verdict.coolPass, TestVerdict::allPassed);

    criteria.Heatz2 = {0, 10, 13, 10, 10, 10};
    grid = ReportGridModel();
    const TestEvaluation::Outcome strict = run();
    // heatPass uses the same indexing as coolPass: 3 is unit A, 4 unit B and 5 unit C.
    EXPECT_FALSE(strict.verdict.heatPass[3]);
    EXPECT_TRUE(strict.verdict.heatPass[4]) << "unit B is not connected and not judged";
    EXPECT_FALSE(strict.verdict.heatPass[5]);
    EXPECT_EQ(averageMark(Q::indoorColumn(1, Q::indoorTai)), Mark::red);
    // Tc1 does not feed the heating unit criterion, so it keeps no mark and an OK conclusion,
    // while Tai and Tm are marked as failed.
    EXPECT_EQ(averageMark(Q::indoorColumn(1, Q::indoorTc1)), Mark::none);
    EXPECT_EQ(conclusion(Q::indoorColumn(1, Q::indoorTc1)), "OK");
    EXPECT_EQ(conclusion(Q::indoorColumn(1, Q::indoorTm)), "NO");
}

TEST_F(Evaluation, HeatingOutdoorFailureMarksTmaveAndTd)
{
    record.outdoorMode = heatMode;
    // Td 299 is one below Tmave 275 plus 25, failing heating criterion 1, whose rows are Tmave and
    // Td.
    setSums({{Q::Td, 299}, {Q::Tmave, 275}});
    const TestEvaluation::Outcome outcome = run();
    EXPECT_FALSE(outcome.verdict.heatPass[1]);
    EXPECT_TRUE(outcome.verdict.heatPass[2]);
    for (int row : {Q::Tmave, Q::Td}) {
        EXPECT_EQ(averageMark(row), Mark::red);
        EXPECT_EQ(conclusion(row), "NO");
    }
    // Tc plays no part in the heating criteria, so it concludes OK.
    EXPECT_EQ(conclusion(Q::Tc), "OK");
}

class ModesJudgedAsCooling : public Evaluation, public ::testing::WithParamInterface<int> {};

TEST_P(ModesJudgedAsCooling, ApplyTheCoolingCriteria)
{
    // Modes 0, 1, 3 and 7 all take the cooling criteria; Td 454 misses criterion a) by one, while
    // a Tmave of 0 leaves the heating flag passed.
    record.outdoorMode = static_cast<std::int16_t>(GetParam());
    setSums({{Q::Td, 454}, {Q::Tc, 430}, {Q::Tmave, 0}});
    const TestEvaluation::Outcome outcome = run();
    EXPECT_EQ(outcome.verdict.judged, Judged::cool);
    EXPECT_FALSE(outcome.verdict.coolPass[1]);
    EXPECT_TRUE(outcome.verdict.heatPass[1]);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModesJudgedAsCooling, ::testing::Values(0, 1, 3, 7));

TEST_F(Evaluation, WithoutConnectedUnitsOnlyTheOutdoorCriteriaCount)
{
    record.outdoorMode = coolMode;
    setSums({{Q::Td, 455}, {Q::Tc, 430}, {Q::Tao, 405}});
    // Sums that would fail a unit: they must not be judged without a P code.
    setSums({{Q::indoorColumn(2, Q::indoorTai), 0}, {Q::indoorColumn(2, Q::indoorTm), 500}});

    const TestEvaluation::Outcome outcome = run();

    EXPECT_EQ(outcome.connectedUnits, 1);
    EXPECT_TRUE(outcome.verdict.testPassed);
    // Rows after outdoorCount up to count are the indoor rows; with no unit connected, each
    // concludes OFF and carries no mark.
    for (int row = Q::outdoorCount + 1; row <= Q::count; ++row) {
        EXPECT_EQ(conclusion(row), "OFF") << row;
        EXPECT_EQ(conclusionMark(row), Mark::none) << row;
    }
}

TEST_F(Evaluation, AllMetMarksEveryConnectedRowGreen)
{
    record.outdoorMode = coolMode;
    setSums({{Q::Td, 455}, {Q::Tc, 430}, {Q::Tao, 405}});
    connect({1, 2, 3, 4, 5});
    for (int u = 1; u <= 5; ++u)
        coolingUnitPasses(u);

    const TestEvaluation::Outcome outcome = run();

    EXPECT_EQ(outcome.connectedUnits, 5);
    EXPECT_TRUE(outcome.verdict.testPassed);
    // Row numbers are quantity numbers, so rows 1 to Q::count cover every judged quantity, outdoor
    // and indoor.
    for (int row = 1; row <= Q::count; ++row) {
        EXPECT_EQ(conclusion(row), "OK") << row;
        EXPECT_EQ(conclusionMark(row), Mark::green) << row;
        EXPECT_EQ(averageMark(row), Mark::none) << row;
    }
}

} // namespace
} // namespace kz
