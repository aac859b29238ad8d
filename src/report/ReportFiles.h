#pragma once

#include "report/ReportSheet.h"

#include <QString>

namespace kz {

// Saving a report where the engineer chose, and remembering where: the workbook is in place
// before its path is written to ReportPath.ini, and a failed save changes neither.
namespace ReportFiles {

struct SaveOutcome {
    bool saved = false;
    QString statusText;
    // For a message box: what went wrong, empty when nothing did.
    QString problem;
};

SaveOutcome save(const ReportSheet& sheet, const QString& path, const QString& reportPathFile);

// The PDF copy that goes beside a workbook: the same name with ".pdf" in place of the extension.
QString pdfPathFor(const QString& workbook);

inline const QString notExistText = QStringLiteral("The report File not exist.");

} // namespace ReportFiles
} // namespace kz
