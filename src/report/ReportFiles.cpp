/*
 * Saves a report workbook and records its path for the next start, and derives the path of the PDF
 * that sits beside a workbook.
 */
#include "report/ReportFiles.h"
#include "lang/ProgramTexts.h"

#include "report/XlsxWriter.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kz::ReportFiles {

SaveOutcome save(const ReportSheet& sheet, const QString& path, const QString& reportPathFile)
{
    QString error;
    // When the write fails, nothing counts as saved, and the error serves as both the status text
    // and the problem.
    if (!XlsxWriter::write(sheet, path, &error))
        return {false, error, error};
    const QString savedText = QStringLiteral("File saved. ") + path;
    // The path is stored as one line in reportPathFile, where the next start reads it.
    if (!SettingsFiles::writeLine(reportPathFile, path, &error)) {
        // The report is there; only the next start will not find it on its own.
        return {true, savedText,
                programText(ProgramText::ReportPathNotRemembered)
                    .arg(QDir::toNativeSeparators(path), error)};
    }
    return {true, savedText, QString()};
}

QString pdfPathFor(const QString& workbook)
{
    const QFileInfo info(workbook);
    const QString suffix = info.suffix();
    // Example: report.xlsx gives report.pdf, and a name with no suffix simply has .pdf appended.
    // Only the last suffix is replaced, so a.b.xlsx gives a.b.pdf.
    const QString stem =
        suffix.isEmpty() ? workbook : workbook.left(workbook.size() - suffix.size() - 1);
    return stem + QStringLiteral(".pdf");
}

} // namespace kz::ReportFiles
