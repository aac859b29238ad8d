#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

// The workbooks of the report reader's tests come from tests/data/report_workbook.py, which
// makes them with openpyxl: another program's files, as an engineer's spreadsheet program
// leaves them. KZ_PYTHON3 is the interpreter CMake found with openpyxl, KZ_SOURCE_DIR the tree.
namespace kz::test {

inline QString reportWorkbookScript()
{
    return QStringLiteral(KZ_SOURCE_DIR "/tests/data/report_workbook.py");
}

// Runs the script with the arguments; on failure its output goes to the test's output.
inline bool runReportWorkbookScript(const QStringList& arguments)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral(KZ_PYTHON3), QStringList{reportWorkbookScript()} + arguments);
    const bool finished = python.waitForFinished(60000);
    if (finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        return true;
    std::fprintf(stderr, "report_workbook.py %s failed: %s\n", qPrintable(arguments.join(u' ')),
                 python.readAll().constData());
    return false;
}

// A test report laid out as the program lays it out, written by openpyxl.
inline bool makeReportWorkbook(const QString& path)
{
    return runReportWorkbookScript({QStringLiteral("report"), path});
}

// The workbook at source saved again by openpyxl, with text in the cell ("B53").
inline bool editReportWorkbook(const QString& source, const QString& path, const QString& cell,
                               const QString& text)
{
    return runReportWorkbookScript({QStringLiteral("edit"), source, path, cell, text});
}

// A small workbook the reader takes and that is costly to paint, written part by part: "pictures"
// (one 5500 x 5500 picture anchored 100 times), "long-text" (a 15 MB string in 60 cells) or
// "overflow" (1000 long texts beside hidden columns up to XFD, 9999 merged ranges far below).
inline bool makeHostileWorkbook(const QString& kind, const QString& path)
{
    return runReportWorkbookScript({QStringLiteral("hostile"), kind, path});
}

} // namespace kz::test
