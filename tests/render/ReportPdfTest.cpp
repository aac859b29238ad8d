/*
 * Checks that ReportPdf::write turns a ReportSheet into a PDF and how it fails. Each test builds
 * its workbooks in a QTemporaryDir with the openpyxl script, reads them back with XlsxReader, and
 * reads the written PDF's text with pdfText. The tests cover cells filled in by another program,
 * target names at the file system's length limit, and a write into a folder that takes no new
 * file. A failed write must return false, give an error starting "Could not save" that names the
 * native path, and leave the old PDF untouched.
 */
#include "report/ReportPdf.h"
#include "report/XlsxReader.h"

#include "PdfWords.h"
#include "ReportWorkbooks.h"
#include "TestFiles.h"
#include "UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kz {
namespace {

// The report as it stands on disk goes to the PDF: what the engineer typed in with another
// program is on the page with what the program wrote.
TEST(ReportPdf, ThePageShowsWhatWasFilledInSince)
{
    const QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.xlsx"));
    const QString edited = dir.filePath(QStringLiteral("edited.xlsx"));
    ASSERT_TRUE(test::makeReportWorkbook(report));
    // openpyxl saves the edit to a second file, so the reader gets a workbook as another program
    // saved it, not as the script first made it.
    ASSERT_TRUE(test::editReportWorkbook(report, edited, QStringLiteral("B53"),
                                         QStringLiteral("Client Kim")));
    QString error;
    const std::optional<ReportSheet> sheet = XlsxReader::read(edited, &error);
    ASSERT_TRUE(sheet) << error.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(ReportPdf::write(*sheet, pdf, &error)) << error.toStdString();
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Client Kim"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("K-ZENTA Test Running Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Units Serial Number(Final 9):")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tested, system is OK!")));
}

// The PDF beside a report of the longest name the file system takes (the PDF's name is one byte
// shorter) is written too: no temporary name longer than the target's is needed.
TEST(ReportPdf, ANameOfTheLongestLegalLengthIsWritten)
{
    const QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("report.xlsx"));
    ASSERT_TRUE(test::makeReportWorkbook(report));
    QString error;
    const std::optional<ReportSheet> sheet = XlsxReader::read(report, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    // The ".pdf" counts toward the length: for 255, the name is 251 'p's plus ".pdf".
    for (const int length : {254, 255}) {
        const QString name = QString(length - 4, u'p') + QStringLiteral(".pdf");
        EXPECT_TRUE(ReportPdf::write(*sheet, dir.filePath(name), &error)) << error.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << length;
    }
    // report.xlsx and the two PDFs make three; a temporary file left behind would raise the count,
    // and Hidden also counts dot-files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(ReportPdf, AFailedWriteLeavesTheOldPdfAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("reports"));
    const QString pdf = folder + QStringLiteral("/report.pdf");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(test::writeFile(pdf, "the PDF of last week"));
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                          QFile::ReadGroup | QFile::ExeGroup;
    // The parent loses its write bits too, so nothing can be made beside the folder either.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable));
    ASSERT_TRUE(QFile::setPermissions(folder, readable)); // no new file can be made in it
    ReportSheet sheet;
    sheet.cell(0, 0).text = QStringLiteral("Client Kim");
    QString error;
    bool written = true;
    {
        // The write runs in this scope under the unprivileged user, and the probe first proves
        // that this user truly cannot create a file there.
        const test::UnprivilegedUser user;
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "folder permissions do not bind for this user";
        written = ReportPdf::write(sheet, pdf, &error);
    }
    // Write bits come back before the checks so the temporary directory can remove its tree.
    QFile::setPermissions(folder, readable | QFile::WriteOwner);
    QFile::setPermissions(dir.path(), readable | QFile::WriteOwner);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not save"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(pdf))) << error.toStdString();
    EXPECT_EQ(test::readFile(pdf), "the PDF of last week");
    // Only the old name is listed: the failed write left no temporary file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")});
}

TEST(ReportPdf, AFolderInThePlaceOfThePdfIsAnError)
{
    const QTemporaryDir dir;
    QString error;
    // dir.path() is an existing folder, so the target is a directory, not a file.
    EXPECT_FALSE(ReportPdf::write(ReportSheet(), dir.path(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not save"))) << error.toStdString();
}

} // namespace
} // namespace kz
