/*
 * Checks that XlsxWriter::write replaces an existing report in place and leaves no other file
 * beside it, including for the longest name the file system accepts. A parameterised fixture then
 * builds one obstacle per case in SetUp. It runs the save through its own write wrapper, which
 * adds a file-size limit for one case. It expects a failed save whose error starts with "Could not
 * save <native path>: " and names the cause, with the old report and the folder listing left as
 * they were. TearDown unmounts any tmpfs and gives the folder its owner permissions back so
 * QTemporaryDir can remove it.
 */
#include "report/XlsxWriter.h"

#include "report/ReportLayout.h"
#include "report/ReportPictures.h"

#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kz {
namespace {

// Put at the target before a save, so a test can tell whether it was replaced or kept byte for
// byte.
const QByteArray oldReport = QByteArrayLiteral("the report saved last week");

// The pictures come from ReportPictures; the badPicture case later overwrites the first one's
// bytes.
ReportSheet reportSheet()
{
    ReportInputs inputs;
    inputs.conclusion = QStringLiteral("Tested, system is OK!");
    inputs.at = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    inputs.logoPng = ReportPictures::logoPng();
    inputs.unitPng = ReportPictures::unitPng();
    return ReportLayout::build(inputs);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a comparison with oldReport fails instead of
    // throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as failure, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    // Hidden entries are listed so a dot-named temporary file left by the writer would show; the
    // dot entries are excluded so an empty folder lists nothing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(XlsxWriterSave, ReplacesAnEarlierReportAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kznt_report.xlsx"));
    ASSERT_TRUE(writeFile(path, oldReport));

    QString error;
    ASSERT_TRUE(XlsxWriter::write(reportSheet(), path, &error)) << error.toStdString();
    // The file must now begin with the workbook's bytes instead of the old text.
    EXPECT_TRUE(contents(path).startsWith("PK\x03\x04"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("kznt_report.xlsx")});
    // The replacement must stay readable by other users.
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOther);
}

// Every name the file system takes saves: the temporary file beside it needs no longer one.
TEST(XlsxWriterSave, ANameOfTheLongestLegalLengthSaves)
{
    QTemporaryDir dir;
    // 250 letters plus ".xlsx" give 255 bytes, which the next line checks in the local file-name
    // encoding.
    const QString name = QString(250, u'r') + QStringLiteral(".xlsx");
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    QString error;
    EXPECT_TRUE(XlsxWriter::write(reportSheet(), dir.filePath(name), &error))
        << error.toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{name});
}

// What stands in the way of a save. The disk is filled in two ways: a tiny file system of its
// own where the test may mount one, and a limit on the size of files this process writes.
enum class Obstacle {
    folderInPlace,
    missingFolder,
    nameTooLong,
    readOnlyFolder,
    // Only runs as root, where a 64 KiB tmpfs can be mounted.
    fullDisk,
    // Limits the size of files this process may write, so the writer's own writes fail.
    sizeLimit,
    badPicture
};

struct FailureCase {
    const char* name;
    Obstacle obstacle;
    const char* reason; // a part of the error text that says what went wrong
};

// Lets gtest print only the case name for a failing parameter.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class XlsxWriterFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    // Each case starts from the default target in the temporary folder and changes it or the
    // folder as needed.
    void SetUp() override
    {
        folder = dir.path();
        target = dir.filePath(QStringLiteral("kznt_report.xlsx"));
        switch (GetParam().obstacle) {
        case Obstacle::folderInPlace:
            ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("kznt_report.xlsx")));
            return;
        case Obstacle::missingFolder:
            target = dir.filePath(QStringLiteral("gone/kznt_report.xlsx"));
            return;
        case Obstacle::nameTooLong:
            // 251 letters plus ".xlsx" is 256 bytes, one more than the name that saved above.
            target = dir.filePath(QString(251, u'r') + QStringLiteral(".xlsx"));
            return;
        case Obstacle::readOnlyFolder:
            return makeReadOnly();
        case Obstacle::fullDisk:
            return mountTinyDisk();
        case Obstacle::sizeLimit:
        case Obstacle::badPicture:
            // These cases need an old report in place to prove it survives.
            ASSERT_TRUE(writeFile(target, oldReport));
            return;
        }
    }

    void TearDown() override
    {
        // MNT_DETACH unmounts even while something still holds the mount, so the folder can be
        // removed.
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        // Gives back the write permission that readOnlyFolder took away; without it the temporary
        // folder could not be emptied.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }

    void makeReadOnly()
    {
        ASSERT_TRUE(writeFile(target, oldReport));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Mode bits do not stop root, so the case is skipped when access still reports the folder
        // writable.
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
            GTEST_SKIP() << "this user writes into read-only folders anyway";
    }

    // Room for the old report and a few blocks more, then a filler that takes the rest.
    void mountTinyDisk()
    {
        // The folder and target move into the mount point so entries() and TearDown look there.
        folder = dir.filePath(QStringLiteral("disk"));
        target = folder + QStringLiteral("/kznt_report.xlsx");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
        if (::geteuid() != 0 ||
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here";
        // Set before the ASSERTs below, so TearDown still unmounts if one of them fails.
        mounted = true;
        ASSERT_TRUE(writeFile(target, oldReport));
        QFile filler(folder + QStringLiteral("/filler"));
        // Unbuffered, so each block goes straight to the disk and the loop stops at the first
        // block that no longer fits.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    bool write(const ReportSheet& sheet, QString& error)
    {
        if (GetParam().obstacle != Obstacle::sizeLimit)
            return XlsxWriter::write(sheet, target, &error);
        // Files of this process may not grow past 16 KiB for the length of the save: the pictures
        // fit into the library's own temporary files, the workbook does not.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered; keeping the hard limit lets the saved limit be set back
        // afterwards.
        const rlimit tight{16384, saved.rlim_max};
        // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write
        // fails with EFBIG, "File too large".
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &tight);
        const bool written = XlsxWriter::write(sheet, target, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        return written;
    }

    // The limit and the handler are restored before returning, so later tests write normally.
    QTemporaryDir dir;
    QString folder;
    QString target;
    bool mounted = false;
};

TEST_P(XlsxWriterFailure, ReportsThePathAndLeavesTheOldReportAlone)
{
    // Taken before the save, so the filler or old report counts as expected content.
    const QStringList before = entries(folder);
    ReportSheet sheet = reportSheet();
    // The broken bytes are expected to fail with "picture at A1".
    if (GetParam().obstacle == Obstacle::badPicture)
        sheet.pictures.front().png = QByteArrayLiteral("not a picture at all");

    QString error;
    EXPECT_FALSE(write(sheet, error));
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("Could not save %1: ").arg(QDir::toNativeSeparators(target))))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
    // folderInPlace, missingFolder and nameTooLong have no old file to compare.
    if (QFileInfo(target).isFile()) {
        EXPECT_EQ(contents(target), oldReport);
    }
    EXPECT_EQ(entries(folder), before) << "no new file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, XlsxWriterFailure,
    ::testing::Values(FailureCase{"folderInPlace", Obstacle::folderInPlace,
                                  "a folder of that name"},
                      FailureCase{"missingFolder", Obstacle::missingFolder, "does not exist"},
                      FailureCase{"nameTooLong", Obstacle::nameTooLong, "File name too long"},
                      FailureCase{"readOnlyFolder", Obstacle::readOnlyFolder, "Permission denied"},
                      FailureCase{"fullDisk", Obstacle::fullDisk, "No space left on device"},
                      FailureCase{"sizeLimit", Obstacle::sizeLimit, "File too large"},
                      FailureCase{"badPicture", Obstacle::badPicture, "picture at A1"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kz
