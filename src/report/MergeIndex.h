#pragma once

#include "report/ReportSheet.h"

#include <vector>

namespace kz {

// The merged ranges of a sheet, found by cell in logarithmic time: a sheet may hold ten thousand
// merges, and painting asks after every cell and every neighbour a text runs on into.
//
// The rows are cut into bands at every merge's first row and past its last, and a segment tree
// over the bands holds each merge in the few nodes that together cover its rows; a node keeps
// its merges sorted by first column. A question about a row visits the nodes from its band's leaf
// to the root.
class MergeIndex {
public:
    // No merged column on the row in that direction.
    static constexpr int noColumn = -1;

    explicit MergeIndex(const std::vector<SheetRange>& merges);

    // The merge that covers the cell, or nullptr. The spreadsheet programs never write merges that
    // overlap; where a damaged file has them, this is one of those covering the cell.
    const SheetRange* at(int row, int col) const;
    // The first column after `col` on `row` that a merge covers, or noColumn.
    int nextMerged(int row, int col) const;
    // The last column before `col` on `row` that a merge covers, or noColumn.
    int previousMerged(int row, int col) const;

private:
    // One merge in one node: its columns, and over this entry and all before it in the node the
    // furthest last column and the entry that reaches it.
    struct Entry {
        int firstCol = 0;
        int lastCol = 0;
        int merge = 0; // index in `merges`
        int reach = 0;
        int reachEntry = 0;
    };

    // The band holding the row, or -1 for a row no merge touches.
    int bandOf(int row) const;
    // Calls visit(entries, last) for every node above the row's band holding an entry that starts
    // at or before `col`, `last` being the index of the last such entry.
    template <typename Visit> void visitNodes(int row, int col, Visit&& visit) const;

    std::vector<SheetRange> merges;
    std::vector<int> bandStarts;           // first row of every band, then the end of the last
    std::vector<std::vector<Entry>> nodes; // the tree, leaves at [bands, 2 * bands)
    int bands = 0;
};

} // namespace kz
