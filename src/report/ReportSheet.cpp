/*
 * Converts between A1-style addresses and zero-based row and column pairs, and gives the sparse
 * worksheet its lookups. Cells live in a map keyed by row and column; reads fall back to the
 * default style and sizes, while cell() creates entries.
 */
#include "report/ReportSheet.h"

#include <QRegularExpression>

#include <algorithm>

namespace kz {

namespace {

std::optional<std::pair<int, int>> parseCell(const QString& text)
{
    // Optional dollar signs before the letters and digits are accepted and dropped, so "$B$7"
    // reads as "B7".
    static const QRegularExpression pattern(
        QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int col = 0;
    // Letters count in base 26 with no zero digit: "AB" is 1*26+2 = 28, column 27 from 0.
    for (const QChar c : match.captured(1).toUpper())
        col = col * 26 + (c.unicode() - u'A' + 1);
    const int row = match.captured(2).toInt();
    // "A0" is refused; rows on the sheet start at 1.
    if (row < 1)
        return std::nullopt;
    return std::pair{row - 1, col - 1};
}

QString cellName(int row, int col)
{
    QString letters;
    // The inverse of parseCell: column 27 makes c = 28, giving 'B', then c = 1, giving 'A', so
    // "AB".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

} // namespace

std::optional<SheetRange> SheetRange::parse(const QString& address)
{
    // A single cell gives one part, so front and back name the same cell; an empty part fails in
    // parseCell.
    const QStringList parts = address.split(u':');
    if (parts.size() > 2)
        return std::nullopt;
    const auto first = parseCell(parts.front());
    const auto last = parseCell(parts.back());
    if (!first || !last)
        return std::nullopt;
    // Corners are sorted, so "C3:A1" reads as "A1:C3".
    return SheetRange{std::min(first->first, last->first), std::min(first->second, last->second),
                      std::max(first->first, last->first), std::max(first->second, last->second)};
}

QString SheetRange::address() const
{
    const QString first = cellName(firstRow, firstCol);
    if (firstRow == lastRow && firstCol == lastCol)
        return first;
    return first + u':' + cellName(lastRow, lastCol);
}

SheetCell& ReportSheet::cell(int row, int col)
{
    // Only a newly inserted cell takes defaultStyle, at that moment; cells made before
    // defaultStyle changes keep the old style.
    const auto [it, added] = cells.try_emplace({row, col});
    if (added)
        it->second.style = defaultStyle;
    return it->second;
}

// Reads without inserting, so a const sheet can be asked about any cell.
SheetCell ReportSheet::cellAt(int row, int col) const
{
    const auto it = cells.find({row, col});
    if (it != cells.end())
        return it->second;
    return SheetCell{QString(), defaultStyle};
}

double ReportSheet::columnWidth(int col) const
{
    const auto it = columnWidths.find(col);
    return it == columnWidths.end() ? defaultColumnWidth : it->second;
}

double ReportSheet::rowHeight(int row) const
{
    const auto it = rowHeights.find(row);
    return it == rowHeights.end() ? defaultRowHeight : it->second;
}

std::optional<SheetRange> ReportSheet::mergeAt(int row, int col) const
{
    // The first merge in list order that covers the cell wins.
    for (const SheetRange& range : merges) {
        if (range.contains(row, col))
            return range;
    }
    return std::nullopt;
}

int ReportSheet::lastRow() const
{
    // Starts at -1 so an empty sheet gives -1; a picture counts only by its anchor cell, not its
    // size.
    int last = -1;
    for (const auto& [place, cell] : cells)
        last = std::max(last, place.first);
    for (const SheetRange& range : merges)
        last = std::max(last, range.lastRow);
    for (const SheetPicture& picture : pictures)
        last = std::max(last, picture.row);
    return last;
}

int ReportSheet::lastCol() const
{
    int last = -1;
    for (const auto& [place, cell] : cells)
        last = std::max(last, place.second);
    for (const SheetRange& range : merges)
        last = std::max(last, range.lastCol);
    for (const SheetPicture& picture : pictures)
        last = std::max(last, picture.col);
    return last;
}

} // namespace kz
