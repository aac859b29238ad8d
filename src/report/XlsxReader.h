#pragma once

#include "report/ReportSheet.h"

#include <QString>

#include <optional>

namespace kz {

// Reads the report worksheet back from a workbook file (.xlsx), as it stands on disk: what the
// program wrote and whatever the engineer filled in since with a spreadsheet program. The sheet
// is the one named "sheet1" (in any case), or else the first. Cells, styles, merges and sizes
// come through orcus; the page set-up and the pictures, which orcus does not import, straight
// from the workbook's parts.
//
// Any file is safe to hand over: an empty file, another format, a damaged or a huge archive give
// nullopt and a clear *error ("Cannot read <path>: <reason>"), within bounded time and memory.
class XlsxReader {
public:
    static std::optional<ReportSheet> read(const QString& path, QString* error);
};

} // namespace kz
