/*
 * Checks MergeIndex, built from a list of merged ranges, against a plain search of every merge.
 * at(row, col) gives a range holding the cell or null. nextMerged and previousMerged give the
 * nearest covered column to the right or left in the same row, or noColumn. Random sheets come
 * from a fixed-seed generator, once without and once with overlapping merges. A separate test
 * checks the largest sheet extent and an empty list.
 */
#include "report/MergeIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace kz {
namespace {

constexpr int rows = 30;
constexpr int cols = 20;

// Merges of up to 6 x 5 cells on a small sheet. Those that overlap an earlier one are left out
// unless `overlapping`: the spreadsheet programs never write such merges, damaged files might.
std::vector<SheetRange> randomMerges(std::mt19937& random, bool overlapping)
{
    std::uniform_int_distribution<int> row(0, rows - 1);
    std::uniform_int_distribution<int> col(0, cols - 1);
    std::uniform_int_distribution<int> tall(0, 5);
    std::uniform_int_distribution<int> wide(0, 4);
    std::vector<SheetRange> merges;
    for (int i = 0; i < 25; ++i) {
        const int r = row(random);
        const int c = col(random);
        // tall and wide are added to the start cell, so each merge spans 1 to 6 rows and 1 to 5
        // columns. A 0 from both gives a single-cell range.
        const SheetRange m{r, c, r + tall(random), c + wide(random)};
        // Closed ranges overlap when each starts no later than the other ends, in rows and in
        // columns alike. Ranges that only touch, such as rows 2..4 and 4..6, count as overlapping.
        const auto overlaps = [&](const SheetRange& o) {
            return m.firstRow <= o.lastRow && o.firstRow <= m.lastRow && m.firstCol <= o.lastCol &&
                   o.firstCol <= m.lastCol;
        };
        if (overlapping || std::none_of(merges.begin(), merges.end(), overlaps))
            merges.push_back(m);
    }
    return merges;
}

// Reference answer: true when any merge contains the cell.
bool covered(const std::vector<SheetRange>& merges, int row, int col)
{
    return std::any_of(merges.begin(), merges.end(),
                       [&](const SheetRange& m) { return m.contains(row, col); });
}

class MergeIndexAgainstSearch : public ::testing::TestWithParam<bool> {};

// Every cell of many random sheets (and one row and column past them), asked of the index and
// found by searching every merge, as ReportSheet::mergeAt does. Seeded: the same sheets each run.
TEST_P(MergeIndexAgainstSearch, AnswersAsASearchOfEveryMerge)
{
    const bool overlapping = GetParam();
    std::mt19937 random(20261212);
    for (int trial = 0; trial < 40; ++trial) {
        ReportSheet sheet;
        sheet.merges = randomMerges(random, overlapping);
        const MergeIndex index(sheet.merges);
        for (int r = 0; r <= rows + 5; ++r) {
            for (int c = 0; c <= cols + 5; ++c) {
                SCOPED_TRACE(testing::Message() << "trial " << trial << " at " << r << ", " << c);
                const SheetRange* found = index.at(r, c);
                // With overlaps a cell can lie in several merges, so only presence and containment
                // are compared, not which merge the index returns.
                if (overlapping) {
                    EXPECT_EQ(found != nullptr, covered(sheet.merges, r, c));
                    if (found) {
                        EXPECT_TRUE(found->contains(r, c));
                    }
                } else {
                    // Without overlaps the covering range is unique, so it must equal mergeAt's
                    // answer, and nullopt when the cell is uncovered.
                    EXPECT_EQ(found ? std::optional(*found) : std::nullopt, sheet.mergeAt(r, c));
                }
                // The scan runs from the far edge down to c + 1, so the last hit is the smallest
                // covered column right of c. It stays noColumn when no column there is covered.
                int next = MergeIndex::noColumn;
                for (int n = cols + 5; n > c; --n) {
                    if (covered(sheet.merges, r, n))
                        next = n;
                }
                EXPECT_EQ(index.nextMerged(r, c), next);
                // The scan runs upward from 0, so the last hit is the covered column nearest to
                // the left of c.
                int previous = MergeIndex::noColumn;
                for (int p = 0; p < c; ++p) {
                    if (covered(sheet.merges, r, p))
                        previous = p;
                }
                EXPECT_EQ(index.previousMerged(r, c), previous);
            }
        }
    }
}

// Names each instance after its bool parameter, so a failure shows which kind of sheet it came
// from.
INSTANTIATE_TEST_SUITE_P(Merges, MergeIndexAgainstSearch, ::testing::Bool(), [](const auto& info) {
    return info.param ? "Overlapping" : "AsTheProgramsWriteThem";
});

TEST(MergeIndex, ReachesTheSheetsLastCellAndNothingBeyond)
{
    // One merge covers rows 0..1048575 and columns 0..16383, the full size of a spreadsheet in
    // this format. Column 16383 has no next column and column 0 no previous one.
    const MergeIndex index({{0, 0, 1048575, 16383}});
    EXPECT_NE(index.at(1048575, 16383), nullptr);
    EXPECT_EQ(index.nextMerged(7, 16383), MergeIndex::noColumn);
    EXPECT_EQ(index.nextMerged(7, 100), 101);
    EXPECT_EQ(index.previousMerged(7, 0), MergeIndex::noColumn);
    EXPECT_EQ(MergeIndex({}).at(0, 0), nullptr);
}

} // namespace
} // namespace kz
