#pragma once

#include "report/ReportSheet.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kz {

// The cells of one worksheet as orcus's workbook import gives them: texts, the styles they
// carry, merges, column widths and row heights. Sizes stay in the workbook's own units here, as
// turning column widths into characters needs the default font's digit width.
struct ImportedCells {
    SheetStyle defaultStyle; // the workbook's first cell format
    std::map<std::pair<int, int>, SheetCell> cells;
    std::vector<SheetRange> merges;
    std::map<int, double> fileColumnWidths; // padding included; 0 for a hidden column
    std::map<int, double> rowHeights;       // points; 0 for a hidden row
};

namespace XlsxCellImport {

// A worksheet for a page of a report holds a few hundred cells; this many means another kind
// of file, and reading on would only cost memory. At this bound a full sheet is still read and
// painted, on paper or as a PDF, in about a second.
inline constexpr std::size_t maxCells = 50000;
inline constexpr std::size_t maxMerges = 10000;

// Imports the sheet named sheetName from a workbook archive held in memory. Any failure of the
// import, whatever orcus throws, comes back as nullopt with *error set.
std::optional<ImportedCells> read(const QByteArray& archive, const QString& sheetName,
                                  QString* error);

} // namespace XlsxCellImport
} // namespace kz
