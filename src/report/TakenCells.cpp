/*
 * Finds the nearest column on a row that holds a text or lies in a merged range, by binary search
 * over the sorted text positions combined with the merge index's own answer.
 */
#include "report/TakenCells.h"

#include <algorithm>
#include <climits>

namespace kz {

TakenCells::TakenCells(const ReportSheet& sheet, const MergeIndex& merges) : merges(merges)
{
    for (const auto& [place, cell] : sheet.cells) {
        if (!cell.text.isEmpty())
            texts.push_back(place); // in the map's order: sorted
    }
}

int TakenCells::next(int row, int col) const
{
    int found = merges.nextMerged(row, col);
    if (col < INT_MAX) {
        // Searching for (row, col + 1) skips a text at col itself; the INT_MAX guard keeps col + 1
        // from overflowing.
        const auto text = std::lower_bound(texts.begin(), texts.end(), std::pair{row, col + 1});
        if (text != texts.end() && text->first == row)
            found = found == noColumn ? text->second : std::min(found, text->second);
    }
    return found;
}

int TakenCells::previous(int row, int col) const
{
    int found = merges.previousMerged(row, col);
    const auto text = std::lower_bound(texts.begin(), texts.end(), std::pair{row, col});
    // lower_bound stops at the first text at or after col, so the entry before it, when on the
    // same row, is the last text left of col.
    if (text != texts.begin() && std::prev(text)->first == row)
        found = std::max(found, std::prev(text)->second);
    return found;
}

} // namespace kz
