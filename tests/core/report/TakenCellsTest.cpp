#include "report/TakenCells.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

constexpr int none = TakenCells::noColumn;

// Row 1: texts in A1 and E1, C1:D1 merged. B2:B3 merged. Row 4 empty, but for a cell with no text.
ReportSheet neighbours()
{
    ReportSheet sheet;
    sheet.cell(0, 0).text = QStringLiteral("a");
    sheet.cell(0, 4).text = QStringLiteral("e");
    sheet.cell(3, 2).style.borders.top = SheetLine::thin;
    sheet.merges = {{0, 2, 0, 3}, {1, 1, 2, 1}};
    return sheet;
}

struct NeighbourCase {
    int row;
    int col;
    int next;
    int previous;
};

void PrintTo(const NeighbourCase& c, std::ostream* os)
{
    *os << "row " << c.row << " column " << c.col;
}

class TakenCellsNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(TakenCellsNeighbours, StopAtTextsAndMergedRanges)
{
    const ReportSheet sheet = neighbours();
    const MergeIndex merges(sheet.merges);
    const TakenCells taken(sheet, merges);
    EXPECT_EQ(taken.next(GetParam().row, GetParam().col), GetParam().next);
    EXPECT_EQ(taken.previous(GetParam().row, GetParam().col), GetParam().previous);
}

INSTANTIATE_TEST_SUITE_P(Row, TakenCellsNeighbours,
                         ::testing::Values(NeighbourCase{0, 0, 2, none}, NeighbourCase{0, 1, 2, 0},
                                           NeighbourCase{0, 3, 4, 2}, NeighbourCase{0, 4, none, 3},
                                           NeighbourCase{1, 0, 1, none},
                                           NeighbourCase{2, 5, none, 1},
                                           NeighbourCase{3, 1, none, none}));

} // namespace
} // namespace kz
