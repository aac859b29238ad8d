#pragma once

#include "report/MergeIndex.h"
#include "report/ReportSheet.h"

#include <utility>
#include <vector>

namespace kz {

// Where a text that runs on past its own cell has to stop: at the nearest cell on its row that
// holds a text of its own or lies in a merged range. Both are found by search, never by walking
// the columns, so a row whose columns up to the last one (XFD) are hidden costs no more than a
// row of ten.
class TakenCells {
public:
    // No taken column on the row in that direction.
    static constexpr int noColumn = MergeIndex::noColumn;

    // The index must outlive this object.
    TakenCells(const ReportSheet& sheet, const MergeIndex& merges);

    // The first taken column after `col` on `row`, or noColumn.
    int next(int row, int col) const;
    // The last taken column before `col` on `row`, or noColumn.
    int previous(int row, int col) const;

private:
    std::vector<std::pair<int, int>> texts; // (row, column) of every cell with a text, sorted
    const MergeIndex& merges;
};

} // namespace kz
