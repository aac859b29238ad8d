/*
 * Checks that the program's file readers refuse anything but a regular file without blocking, and
 * that RegularFile::openForReading opens regular files and built-in resources while naming a
 * reason for the rest. Each FIFO case creates a named pipe, in a fresh temporary folder, at the
 * path its reader looks at. It then calls the reader and checks that the reader took its usual
 * path for an unreadable file: an error text, a default value or nothing at all. Opening a FIFO
 * for reading waits for a writer, so a reader that does not check first hangs the run instead of
 * failing.
 */
#include "settings/RegularFile.h"
#include "history/CaptureFile.h"
#include "lang/LanguageFile.h"
#include "lang/ProgramTexts.h"
#include "link/PortDirectory.h"
#include "report/XlsxReader.h"
#include "settings/SettingsFiles.h"
#include "systest/CriteriaFile.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace kz {
namespace {

// Every reader meets a FIFO where its file belongs. A plain open would wait for a writer that
// never comes, so a reader that blocks hangs this test; each must refuse at once and fall back
// to what it does for an unreadable file.
struct FifoCase {
    const char* name;
    const char* fifoName; // relative to the program folder
    // True when the reader refused the FIFO and went on as for an unreadable file.
    std::function<bool(const QString& folder, const QString& fifo)> refused;
};

const FifoCase fifoCases[] = {
    {"Capture", "Recordings/a.kzcap",
     [](const QString&, const QString& fifo) {
         QString error;
         return !CaptureFile::read(fifo, &error) &&
                error == programText(ProgramText::NotARegularFile);
     }},
    {"TimesFile", "Recordings/b.kzcap.times",
     [](const QString& folder, const QString&) {
         // The FIFO sits where this capture's timing file belongs, while the capture itself is a
         // real file. The read must therefore succeed and come back with the bytes and no timing
         // marks.
         const QString capture = folder + QStringLiteral("/Recordings/b.kzcap");
         if (!test::writeFile(capture, "abc"))
             return false;
         QString error;
         const auto read = CaptureFile::read(capture, &error);
         return read && read->bytes == "abc" && read->timing.marks.empty(); // line time
     }},
    {"Setting", "Initial/ReportPath.ini",
     [](const QString&, const QString& fifo) {
         return SettingsFiles::readFirstField(fifo) == std::nullopt;
     }},
    {"LanguageFile", "Language/Language_Fifo.ini",
     [](const QString&, const QString& fifo) {
         LanguageTables tables;
         return LanguageFile::read(fifo, tables) == LanguageFile::Result::notOpened;
     }},
    {"PortsFile", "Initial/Ports.ini",
     [](const QString& folder, const QString&) {
         // Here Ports.ini is the FIFO. With names taken from the device list, device 1 must not
         // come out pinned by the unreadable file.
         const PortDirectory ports(folder + u'/', {QStringLiteral("/dev/ttyUSB0")},
                                   PortDirectory::Naming::deviceList);
         return !ports.device(1).pinned;
     }},
    {"Criteria", "Initial/Criteria.dat",
     [](const QString&, const QString& fifo) {
         QString error;
         // Both reads are checked: the lenient one must fall back to the defaults, and the strict
         // one must refuse with a non-empty reason.
         return CriteriaFile::read(fifo) == CriteriaFile::defaults &&
                !CriteriaFile::readStrict(fifo, &error) && !error.isEmpty();
     }},
    {"Workbook", "Reports/report.xlsx",
     [](const QString&, const QString& fifo) {
         QString error;
         return !XlsxReader::read(fifo, &error) && !error.isEmpty();
     }},
};

class FifoInPlace : public ::testing::TestWithParam<FifoCase> {};

TEST_P(FifoInPlace, IsRefusedWithoutWaiting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QString::fromLatin1(GetParam().fifoName));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fifo).absolutePath()));
    // Creating the pipe must succeed, or the case would test nothing; 0600 limits it to the owner.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(GetParam().refused(folder.path(), fifo));
}

INSTANTIATE_TEST_SUITE_P(EveryReader, FifoInPlace, ::testing::ValuesIn(fifoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, OpensRegularAndBuiltInFilesAndNamesTheReasonOtherwise)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.txt"));
    ASSERT_TRUE(test::writeFile(plain, "text"));
    QFile file(plain);
    ASSERT_TRUE(RegularFile::openForReading(file));
    EXPECT_EQ(file.readAll(), "text");

    // A Qt resource path is not a file on disk. It is only tried when that resource is built into
    // this test binary.
    QFile builtIn(QStringLiteral(":/language/Language_English.ini"));
    if (QFile::exists(builtIn.fileName())) {
        EXPECT_TRUE(RegularFile::openForReading(builtIn));
    }

    // A folder and a missing path must both fail, fill in the error text and leave the QFile
    // closed.
    for (const QString& path : {folder.path(), folder.filePath(QStringLiteral("missing"))}) {
        QFile other(path);
        QString error;
        EXPECT_FALSE(RegularFile::openForReading(other, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(other.isOpen());
    }
}

} // namespace
} // namespace kz
