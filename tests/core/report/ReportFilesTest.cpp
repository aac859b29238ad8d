/*
 * Checks ReportFiles::save, which writes a sheet to a target path and then records that path in a
 * settings file, and checks pdfPathFor. The fixture makes a temporary folder holding an old report
 * and a settings file that already names it, so each test can see whether save touched them. A
 * failed save leaves both as they were. A save whose path cannot be recorded still counts as saved
 * but fills in problem.
 */
#include "report/ReportFiles.h"

#include "report/ReportLayout.h"
#include "settings/SettingsFiles.h"

#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kz {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder with a report saved before and its path remembered.
class ReportSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test when the temporary folder or either file could not be
        // made.
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(SettingsFiles::writeLine(pathFile, oldReport));
        QFile old(oldReport);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last week's report");
    }

    QTemporaryDir home;
    const QString pathFile = home.filePath(QStringLiteral("ReportPath.ini"));
    const QString oldReport = home.filePath(QStringLiteral("old.xlsx"));
    // Built from default inputs, because these tests look at files rather than at the layout.
    const ReportSheet sheet = ReportLayout::build(ReportInputs{});
};

TEST_F(ReportSaving, RemembersThePathOnlyOnceTheReportIsInPlace)
{
    // The target has no extension. The check that follows shows the file is written under exactly
    // this name.
    const QString target = home.filePath(QStringLiteral("site 4"));
    const ReportFiles::SaveOutcome outcome = ReportFiles::save(sheet, target, pathFile);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.statusText, "File saved. " + target);
    EXPECT_TRUE(outcome.problem.isEmpty());
    // The workbook is a zip archive, and zip files begin with the bytes PK.
    EXPECT_TRUE(contents(target).startsWith("PK")) << "the name is used as typed";
    EXPECT_EQ(SettingsFiles::readFirstField(pathFile), target);
}

TEST_F(ReportSaving, AFailedSaveChangesNothingAndSaysWhy)
{
    // A folder already stands at the target, so writing the workbook there has to fail.
    const QString target = home.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("folder")));
    const QByteArray pathBefore = contents(pathFile);

    const ReportFiles::SaveOutcome outcome = ReportFiles::save(sheet, target, pathFile);

    EXPECT_FALSE(outcome.saved);
    // The message shows the path with native separators, so the expected text is converted the
    // same way.
    EXPECT_TRUE(outcome.statusText.startsWith("Could not save " + QDir::toNativeSeparators(target)))
        << outcome.statusText.toStdString();
    // On failure, problem carries the same text as the status line.
    EXPECT_EQ(outcome.problem, outcome.statusText);
    EXPECT_EQ(contents(pathFile), pathBefore);
    EXPECT_EQ(contents(oldReport), "last week's report");
}

TEST_F(ReportSaving, AReportWhosePlaceCannotBeRememberedIsStillSaved)
{
    // A folder in the settings file's place.
    QFile::remove(pathFile);
    // A folder in place of the settings file makes recording the path fail after the workbook has
    // been written.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("ReportPath.ini")));
    const QString target = home.filePath(QStringLiteral("new.xlsx"));

    const ReportFiles::SaveOutcome outcome = ReportFiles::save(sheet, target, pathFile);

    EXPECT_TRUE(outcome.saved);
    EXPECT_FALSE(outcome.problem.isEmpty());
    EXPECT_TRUE(contents(target).startsWith("PK"));
}

TEST(ReportPdfPath, SitsBesideTheWorkbook)
{
    EXPECT_EQ(ReportFiles::pdfPathFor("/r/kznt_report.xlsx"), "/r/kznt_report.pdf");
    EXPECT_EQ(ReportFiles::pdfPathFor("/r/site 4"), "/r/site 4.pdf");
    // Only the file name's last suffix is replaced. Dots in folder names and earlier in the name
    // stay.
    EXPECT_EQ(ReportFiles::pdfPathFor("/r.d/old.report.xls"), "/r.d/old.report.pdf");
}

} // namespace
} // namespace kz
