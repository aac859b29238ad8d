/*
 * Carries out the report tools, with toolClicked dispatching to open, save or print. Open and
 * print first check that strReportFile names an existing file. Save builds a sheet from the input
 * source and writes it through ReportFiles. strReportFile refers to the caller's string and
 * changes only when a save succeeds, so each save changes what later opens and prints use. Print
 * reads the workbook back from disk and shows a maximized preview that paints the sheet, with an
 * added action that writes a PDF beside the workbook.
 */
#include "report/ReportActions.h"
#include "lang/ProgramTexts.h"

#include "report/ReportFiles.h"
#include "report/ReportPdf.h"
#include "report/ReportTools.h"
#include "report/SheetRenderer.h"
#include "report/XlsxReader.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace kz {

namespace {

// The save dialog's title and filter are fixed strings, not taken through programText.
const QString saveTitle = QStringLiteral("Save As...");
const QString saveFilter = QStringLiteral("Excel Workbook (*.xlsx)");

} // namespace

ReportActions::ReportActions(QWidget* window, Prompts& prompts, QString& strReportFile,
                             QString reportPathFile, InputSource inputs, QObject* parent)
    : QObject(parent), window(window), prompts(prompts), strReportFile(strReportFile),
      reportPathFile(std::move(reportPathFile)), inputs(std::move(inputs))
{
}

void ReportActions::toolClicked(int index)
{
    // Any other index does nothing.
    switch (index) {
    case ReportTools::openTool:
        openReport();
        break;
    case ReportTools::saveTool:
        saveReport();
        break;
    case ReportTools::printTool:
        printReport();
        break;
    default:
        break;
    }
}

bool ReportActions::reportExists()
{
    // isFile is false both for a missing path and for a directory, and both get the same message.
    if (QFileInfo(strReportFile).isFile())
        return true;
    prompts.message(window, ReportFiles::notExistText, window->windowTitle());
    return false;
}

void ReportActions::openReport()
{
    if (!reportExists())
        return;
    // The message appears only when the desktop cannot open the file.
    if (!prompts.openExternally(strReportFile)) {
        prompts.message(
            window,
            programText(ProgramText::ReportNoOpener).arg(QDir::toNativeSeparators(strReportFile)),
            window->windowTitle());
    }
}

void ReportActions::saveReport()
{
    std::optional<QString> chosen = prompts.saveFileName(window, saveTitle, saveFilter);
    // No name, or an empty one, means the dialog was cancelled, and nothing is written.
    if (!chosen || chosen->isEmpty())
        return;
    // A name without an extension is a workbook all the same; the desktop needs the extension to
    // open it.
    if (const QFileInfo name(*chosen); name.suffix().isEmpty() && !name.isDir())
        *chosen += QStringLiteral(".xlsx");
    emit statusText(QStringLiteral("Saving file..."));
    // inputs() is called only here, so the workbook holds the session's values as they stand at
    // the moment of saving.
    const ReportFiles::SaveOutcome outcome =
        ReportFiles::save(ReportLayout::build(inputs()), *chosen, reportPathFile);
    if (outcome.saved) {
        // This changes only after a successful write; on failure, open and print keep using the
        // previous report.
        strReportFile = *chosen;
        emit reportSaved();
    }
    // The status always takes the outcome's text. A message box appears only when there is a
    // problem, which includes a report that was saved but whose path was not remembered.
    emit statusText(outcome.statusText);
    if (!outcome.problem.isEmpty())
        prompts.message(window, outcome.problem, window->windowTitle());
}

void ReportActions::printReport()
{
    if (!reportExists())
        return;
    QString error;
    // Print works from the file on disk, not from the current session.
    const std::optional<ReportSheet> sheet = XlsxReader::read(strReportFile, &error);
    if (!sheet) {
        prompts.message(window, error, window->windowTitle());
        return;
    }
    showPreview(*sheet);
}

void ReportActions::showPreview(const ReportSheet& sheet)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, window);
    preview.setObjectName(QStringLiteral("frmPrintPreview"));
    preview.setWindowTitle(programText(ProgramText::PreviewTitle) +
                           QDir::toNativeSeparators(strReportFile));
    // The lambda holds `sheet` by reference. That is sound because the dialog runs modally inside
    // this call and is destroyed before `sheet` goes out of scope.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [this, &sheet](QPrinter* target) {
                QString error;
                if (!SheetRenderer::paintPage(*target, sheet, &error))
                    emit statusText(error);
            });
    // Save as PDF leads the toolbar, so that no narrow screen pushes it into the overflow.
    if (auto* toolBar = preview.findChild<QToolBar*>()) {
        auto* pdf = new QAction(programText(ProgramText::SavePdf), toolBar);
        pdf->setObjectName(QStringLiteral("actSavePdf"));
        const QList<QAction*> actions = toolBar->actions();
        // Both the action and the separator go in before the toolbar's original first action, so
        // the PDF action comes first, then the separator. On an empty toolbar, both are appended.
        toolBar->insertAction(actions.isEmpty() ? nullptr : actions.first(), pdf);
        toolBar->insertSeparator(actions.isEmpty() ? nullptr : actions.first());
        // The action belongs to the toolbar and is destroyed with the dialog, so this reference to
        // `sheet` is also used only while showPreview runs.
        connect(pdf, &QAction::triggered, this, [this, &sheet] { savePdfCopy(sheet); });
    }
    // The page is read at the width of the screen, not at a thumbnail's zoom.
    preview.setWindowState(Qt::WindowMaximized);
    // Fit to width is applied after maximizing, so the zoom follows the maximized window.
    if (auto* page = preview.findChild<QPrintPreviewWidget*>())
        page->fitToWidth();
    prompts.runModal(&preview);
}

void ReportActions::savePdfCopy(const ReportSheet& sheet)
{
    const QString path = ReportFiles::pdfPathFor(strReportFile);
    // An existing PDF is replaced only after the user confirms; when no file exists, there is no
    // prompt.
    if (QFileInfo::exists(path) &&
        !prompts.confirm(window,
                         programText(ProgramText::ReplaceFile).arg(QDir::toNativeSeparators(path)),
                         programText(ProgramText::SavePdf)))
        return;
    QString error;
    // Success is reported on the status line only; an error goes to both the status line and a
    // message box.
    if (ReportPdf::write(sheet, path, &error)) {
        emit statusText(programText(ProgramText::PdfSaved) + path);
        return;
    }
    emit statusText(error);
    prompts.message(window, error, window->windowTitle());
}

} // namespace kz
