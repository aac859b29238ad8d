#pragma once

#include "report/ReportSheet.h"

#include <QString>

namespace kz {

// Stores a report sheet as an Office Open XML workbook (.xlsx) with the sheet as its only
// worksheet. The workbook is written to a new file beside the target and renamed over it only
// once it is complete, so a failed save leaves an earlier report as it was.
class XlsxWriter {
public:
    // False when the file could not be saved; then *error (if given) reads
    // "Could not save <path>: <reason>".
    static bool write(const ReportSheet& sheet, const QString& path, QString* error = nullptr);
};

} // namespace kz
