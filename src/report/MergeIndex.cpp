/*
 * Builds and queries a segment tree over row bands, so that the merged ranges of a sheet can be
 * found by cell. The constructor drops malformed ranges and cuts the rows into bands at each
 * merge's first row and one row past its last. It stores each merge in the nodes that cover its
 * bands, then sorts each node by column and records a running reach. at, nextMerged and
 * previousMerged each walk the path from one band's leaf to the root through visitNodes, and
 * combine what each node yields.
 */
#include "report/MergeIndex.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace kz {

MergeIndex::MergeIndex(const std::vector<SheetRange>& list)
{
    for (const SheetRange& m : list) {
        // Negative or inverted ranges are dropped, and lastRow < INT_MAX keeps lastRow + 1 below
        // from overflowing.
        if (m.firstRow >= 0 && m.firstCol >= 0 && m.firstRow <= m.lastRow &&
            m.firstCol <= m.lastCol && m.lastRow < INT_MAX)
            merges.push_back(m);
    }
    for (const SheetRange& m : merges) {
        bandStarts.push_back(m.firstRow);
        bandStarts.push_back(m.lastRow + 1);
    }
    // Example: merges over rows 2..4 and 3..7 give the starts 2, 5, 3, 8, which become 2, 3, 5, 8
    // after sorting. That makes three bands: [2,3), [3,5) and [5,8).
    std::sort(bandStarts.begin(), bandStarts.end());
    bandStarts.erase(std::unique(bandStarts.begin(), bandStarts.end()), bandStarts.end());
    bands = std::max(0, static_cast<int>(bandStarts.size()) - 1);
    // Leaves sit at [bands, 2 * bands) and node n's parent is n / 2, so node 0 is never used. With
    // no merges the tree is empty.
    nodes.resize(2 * static_cast<std::size_t>(bands));

    // Every firstRow and every lastRow + 1 is in bandStarts, so lower_bound finds that row exactly
    // and gives the index of the band it starts.
    const auto bandAt = [&](int row) {
        return static_cast<int>(std::lower_bound(bandStarts.begin(), bandStarts.end(), row) -
                                bandStarts.begin());
    };
    for (std::size_t i = 0; i < merges.size(); ++i) {
        const SheetRange& m = merges[i];
        const Entry entry{m.firstCol, m.lastCol, static_cast<int>(i)};
        // The nodes that together cover the bands [l, r), bottom up.
        for (int l = bandAt(m.firstRow) + bands, r = bandAt(m.lastRow + 1) + bands; l < r;
             l >>= 1, r >>= 1) {
            // A left bound that is a right child does not share its parent with the range, so that
            // node takes the entry and l moves past it. r is exclusive, so an odd r means node r -
            // 1 is taken. Example with 3 bands and a merge over bands 0 and 1: l = 3 and r = 5, so
            // nodes 3 and 4 get the entry and the walk stops.
            if (l & 1)
                nodes[static_cast<std::size_t>(l++)].push_back(entry);
            if (r & 1)
                nodes[static_cast<std::size_t>(--r)].push_back(entry);
        }
    }
    for (std::vector<Entry>& node : nodes) {
        std::sort(node.begin(), node.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.firstCol, a.lastCol, a.merge) <
                   std::tie(b.firstCol, b.lastCol, b.merge);
        });
        // reach is the running maximum of lastCol, and reachEntry is the entry that attains it.
        // The strict > keeps the earlier entry on ties.
        for (std::size_t i = 0; i < node.size(); ++i) {
            const bool further = i == 0 || node[i].lastCol > node[i - 1].reach;
            node[i].reach = further ? node[i].lastCol : node[i - 1].reach;
            node[i].reachEntry = further ? static_cast<int>(i) : node[i - 1].reachEntry;
        }
    }
}

int MergeIndex::bandOf(int row) const
{
    // upper_bound minus one gives the last start at or before the row. The final start only ends
    // the last band, so that index is rejected as well.
    const auto after = std::upper_bound(bandStarts.begin(), bandStarts.end(), row);
    const int band = static_cast<int>(after - bandStarts.begin()) - 1;
    return band >= 0 && band < bands ? band : -1;
}

template <typename Visit> void MergeIndex::visitNodes(int row, int col, Visit&& visit) const
{
    const int band = bandOf(row);
    if (band < 0)
        return;
    // From the band's leaf up to the root, node 1.
    for (int n = band + bands; n >= 1; n >>= 1) {
        const std::vector<Entry>& node = nodes[static_cast<std::size_t>(n)];
        if (node.empty())
            continue;
        // Entries are sorted by firstCol, so this finds the last entry starting at or before col,
        // or -1 when there is none.
        const auto after = std::upper_bound(node.begin(), node.end(), col,
                                            [](int c, const Entry& e) { return c < e.firstCol; });
        visit(node, static_cast<int>(after - node.begin()) - 1);
    }
}

const SheetRange* MergeIndex::at(int row, int col) const
{
    int found = INT_MAX;
    visitNodes(row, col, [&](const std::vector<Entry>& node, int last) {
        // If the furthest reach among the entries starting at or before col is at least col, the
        // entry that attains it covers the cell.
        if (last >= 0 && node[static_cast<std::size_t>(last)].reach >= col) {
            const int entry = node[static_cast<std::size_t>(last)].reachEntry;
            // Across the nodes, the candidate with the lowest index in `merges` wins.
            found = std::min(found, node[static_cast<std::size_t>(entry)].merge);
        }
    });
    return found == INT_MAX ? nullptr : &merges[static_cast<std::size_t>(found)];
}

int MergeIndex::nextMerged(int row, int col) const
{
    // col + 1 would overflow.
    if (col == INT_MAX)
        return noColumn;
    const int from = col + 1;
    int found = INT_MAX;
    visitNodes(row, from, [&](const std::vector<Entry>& node, int last) {
        // A merge covering `from` answers at once. Otherwise the next entry in the node is the
        // nearest merge that starts after `from`, and the minimum over all nodes is kept.
        if (last >= 0 && node[static_cast<std::size_t>(last)].reach >= from)
            found = from;
        else if (static_cast<std::size_t>(last + 1) < node.size())
            found = std::min(found, node[static_cast<std::size_t>(last + 1)].firstCol);
    });
    return found == INT_MAX ? noColumn : found;
}

int MergeIndex::previousMerged(int row, int col) const
{
    const int from = col - 1;
    if (from < 0)
        return noColumn;
    int found = noColumn;
    // The entries up to `last` all start at or before `from` and reach no further than `reach`. So
    // min(from, reach) is the nearest covered column at or before `from` in this node, and the
    // maximum over all nodes is kept.
    visitNodes(row, from, [&](const std::vector<Entry>& node, int last) {
        if (last >= 0)
            found = std::max(found, std::min(from, node[static_cast<std::size_t>(last)].reach));
    });
    return found;
}

} // namespace kz
