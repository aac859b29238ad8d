/*
 * Judges a finished test from its five-step sums. evaluate picks heating when the outdoor mode is
 * 2 and cooling otherwise. The judge functions set the pass flags and mark failing averages red in
 * column 7, writeConclusions turns the flags into OK, NO or OFF in column 8, and allPassed folds
 * the flags into testPassed. Flags 1 and 2 hold the outdoor criteria and flag 2 + u holds indoor
 * unit u, so units A..E use flags 3..7.
 */
#include "systest/TestEvaluation.h"

#include "systest/TestQuantities.h"

#include <cmath>
#include <initializer_list>

namespace kz {

namespace {

namespace Q = TestQuantities;
using Mark = ReportGridModel::Mark;
using Judged = TestVerdict::Judged;

constexpr int heatMode = 2;

int countConnected(const LiveRecord& record)
{
    int count = 0;
    for (int u = 1; u <= indoorUnitCount; ++u)
        count += TestEvaluation::connected(record, u) ? 1 : 0;
    // With no unit connected the count is taken as 1, so it can still index the Heatz2 and Coolz3
    // tables.
    return count == 0 ? 1 : count;
}

void markAverages(ReportGridModel& grid, std::initializer_list<int> rows)
{
    for (int row : rows)
        grid.setMark(row, ReportGridModel::averageColumn, Mark::red);
}

std::int32_t sumOf(const TestEvaluation::Sums& sums, int column)
{
    return sums.at(static_cast<std::size_t>(column - 1));
}

std::int32_t sumOf(const TestEvaluation::Sums& sums, int unit, int offset)
{
    return sumOf(sums, Q::indoorColumn(unit, offset));
}

void judgeHeating(const TestEvaluation::Sums& sums, const LiveRecord& record,
                  const Criteria& criteria, int connectedUnits, TestVerdict& verdict,
                  ReportGridModel& grid)
{
    // Sums of five are compared with five times the threshold: a Tmave sum of 300 (average 60)
    // with Heatz1 at 10 needs a Td sum of at least 350.
    verdict.heatPass[1] = sumOf(sums, Q::Td) >= sumOf(sums, Q::Tmave) + 5 * criteria.Heatz1;
    if (!verdict.heatPass[1])
        markAverages(grid, {Q::Tmave, Q::Td});
    // The indoor threshold depends on how many units are connected; at() throws if that count is
    // past the end of the criterion table.
    const std::int32_t threshold = 5 * criteria.Heatz2.at(static_cast<std::size_t>(connectedUnits));
    for (int u = 1; u <= indoorUnitCount; ++u) {
        // Unconnected units are skipped, so their flags keep whatever value TestVerdict starts
        // with.
        if (!TestEvaluation::connected(record, u))
            continue;
        bool& pass = verdict.heatPass[static_cast<std::size_t>(2 + u)];
        pass = sumOf(sums, u, Q::indoorTm) >= sumOf(sums, u, Q::indoorTai) + threshold;
        if (!pass)
            markAverages(grid, {Q::indoorColumn(u, Q::indoorTai), Q::indoorColumn(u, Q::indoorTm)});
    }
}

void judgeCooling(const TestEvaluation::Sums& sums, const LiveRecord& record,
                  const Criteria& criteria, int connectedUnits, TestVerdict& verdict,
                  ReportGridModel& grid)
{
    verdict.coolPass[1] = sumOf(sums, Q::Td) >= sumOf(sums, Q::Tc) + 5 * criteria.Coolz1;
    if (!verdict.coolPass[1])
        markAverages(grid, {Q::Td, Q::Tc});
    verdict.coolPass[2] = sumOf(sums, Q::Tc) >= sumOf(sums, Q::Tao) + 5 * criteria.Coolz2;
    if (!verdict.coolPass[2])
        markAverages(grid, {Q::Tao, Q::Tc});
    const std::int32_t threshold = 5 * criteria.Coolz3.at(static_cast<std::size_t>(connectedUnits));
    for (int u = 1; u <= indoorUnitCount; ++u) {
        if (!TestEvaluation::connected(record, u))
            continue;
        // The coil reference is the rounded mean of the Tc1, Tc2 and Tm sums. Sums of 60, 62 and
        // 58 give 60, so a Tai sum of 135 leaves 75 and passes whenever 5 × Coolz3 is at most 75.
        const std::int32_t coil =
            TestEvaluation::AVE(sumOf(sums, u, Q::indoorTc1), sumOf(sums, u, Q::indoorTc2),
                                sumOf(sums, u, Q::indoorTm));
        bool& pass = verdict.coolPass[static_cast<std::size_t>(2 + u)];
        pass = sumOf(sums, u, Q::indoorTai) - coil >= threshold;
        if (!pass) {
            markAverages(grid, {Q::indoorColumn(u, Q::indoorTai), Q::indoorColumn(u, Q::indoorTc1),
                                Q::indoorColumn(u, Q::indoorTc2), Q::indoorColumn(u, Q::indoorTm)});
        }
    }
}

// What column 8 says of a row: a fixed "OK", a criterion's outcome, or "OFF" for a unit without
// a P code.
enum class Conclusion { ok, no, off };

Conclusion rowConclusion(int row, const TestVerdict& v, const LiveRecord& record)
{
    const auto result = [](bool pass) { return pass ? Conclusion::ok : Conclusion::no; };
    // Outdoor rows without a criterion always read OK; Td and Tc combine every criterion they take
    // part in.
    if (row <= Q::outdoorCount) {
        switch (row) {
        case Q::Tmave:
            return result(v.heatPass[1]);
        case Q::Td:
            return result(v.heatPass[1] && v.coolPass[1]);
        case Q::Tao:
            return result(v.coolPass[2]);
        case Q::Tc:
            return result(v.coolPass[1] && v.coolPass[2]);
        default:
            return Conclusion::ok;
        }
    }
    // Indoor rows map back to unit and offset as in groupLabel: row 18 → unit 5 / 5 + 1 = 2 and
    // offset 5 % 5 = 0, which is Tai.
    const int u = (row - Q::outdoorCount - 1) / Q::perIndoorUnit + 1;
    if (!TestEvaluation::connected(record, u))
        return Conclusion::off;
    const auto flag = static_cast<std::size_t>(2 + u);
    switch ((row - Q::outdoorCount - 1) % Q::perIndoorUnit) {
    case Q::indoorTai:
    case Q::indoorTm:
        return result(v.heatPass[flag] && v.coolPass[flag]);
    case Q::indoorTc1:
    case Q::indoorTc2:
        return result(v.coolPass[flag]);
    default:
        return Conclusion::ok;
    }
}

void writeConclusions(const TestVerdict& verdict, const LiveRecord& record, ReportGridModel& grid)
{
    constexpr int column = ReportGridModel::conclusionColumn;
    for (int row = 1; row <= Q::count; ++row) {
        switch (rowConclusion(row, verdict, record)) {
        case Conclusion::ok:
            grid.setText(row, column, QStringLiteral("OK"));
            grid.setMark(row, column, Mark::green);
            break;
        case Conclusion::no:
            grid.setText(row, column, QStringLiteral("NO"));
            grid.setMark(row, column, Mark::red);
            break;
        // OFF sets no mark, so the cell keeps the mark it had before.
        case Conclusion::off:
            grid.setText(row, column, QStringLiteral("OFF"));
            break;
        }
    }
}

bool allPassed(const TestVerdict& verdict)
{
    // Both arrays must hold true at every index from 1 to flagCount, including any flag the chosen
    // mode did not write.
    for (std::size_t i = 1; i <= TestVerdict::flagCount; ++i) {
        if (!verdict.heatPass[i] || !verdict.coolPass[i])
            return false;
    }
    return true;
}

} // namespace

std::int32_t TestEvaluation::AVE(std::int32_t a, std::int32_t b, std::int32_t c)
{
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<std::int32_t>(std::nearbyint((double(a) + b + c) / 3.0));
}

TestEvaluation::Outcome TestEvaluation::evaluate(const Sums& sums, const LiveRecord& record,
                                                 const Criteria& criteria, ReportGridModel& grid)
{
    Outcome outcome;
    outcome.connectedUnits = countConnected(record);
    TestVerdict& verdict = outcome.verdict;
    if (record.outdoorMode == heatMode) {
        verdict.judged = Judged::heat;
        judgeHeating(sums, record, criteria, outcome.connectedUnits, verdict, grid);
    } else {
        verdict.judged = Judged::cool;
        judgeCooling(sums, record, criteria, outcome.connectedUnits, verdict, grid);
    }
    // Conclusions are written after judging because they read the flags just set. Column 7 marks
    // are only ever set red here, so earlier red marks stay unless the grid was rebuilt.
    writeConclusions(verdict, record, grid);
    verdict.testPassed = allPassed(verdict);
    return outcome;
}

} // namespace kz
