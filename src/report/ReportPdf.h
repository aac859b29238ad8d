#pragma once

#include "report/ReportSheet.h"

#include <QString>

namespace kz {

// The PDF copy of a report: the page as printed, written atomically. The PDF is made in a new
// file beside the target and renamed over it only when complete, so a failure leaves an older
// PDF of that name as it was.
class ReportPdf {
public:
    // False with *error set ("Could not save <path>: <reason>") when the file cannot be written.
    static bool write(const ReportSheet& sheet, const QString& path, QString* error);
};

} // namespace kz
