/*
 * Checks AppFolders: fromProgramFolder ends the program folder with a separator, and every folder
 * and file path is built from it. The create calls report whether the folder exists afterwards.
 * languageFile finds a language file whose prefix and extension differ in letter case. The path
 * cases run as a parameterised table; the other two tests work in a temporary folder.
 */
#include "settings/AppFolders.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

using test::writeFile;

// given is passed to fromProgramFolder; program is the folder it must become, separator included.
struct FolderCase {
    const char* name;
    QString given;
    QString program;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppFoldersPaths : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AppFoldersPaths, DerivedFromTheProgramFolder)
{
    const FolderCase& c = GetParam();
    const AppFolders folders = AppFolders::fromProgramFolder(c.given);
    EXPECT_EQ(folders.programFolder, c.program);
    // Subfolder names are always appended with "/", even after a backslash.
    EXPECT_EQ(folders.settingsFolder, c.program + "Initial/");
    EXPECT_EQ(folders.languageFolder, c.program + "Language/");
    EXPECT_EQ(folders.defaultLanguageFile(), c.program + "Initial/DefaultLanguage.ini");
    EXPECT_EQ(folders.initialFile(), c.program + "Initial/Initial.ini");
    EXPECT_EQ(folders.reportPathFile(), c.program + "Initial/ReportPath.ini");
    EXPECT_EQ(folders.defaultReportFile(), c.program + "Initial/kznt_report.xlsx");
    EXPECT_EQ(folders.languageFile(QStringLiteral("English")),
              c.program + "Language/Language_English.ini");
}

// A path without a trailing separator gains "/", while one ending in "/" or "\" is kept as it is.
const FolderCase folderCases[] = {
    {"NoSeparator", "/opt/kzenta", "/opt/kzenta/"},
    {"Slash", "/opt/kzenta/", "/opt/kzenta/"},
    {"Backslash", "C:\\Tools\\", "C:\\Tools\\"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AppFoldersPaths, ::testing::ValuesIn(folderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppFoldersCreate, CreatesMissingFoldersAndReportsFailure)
{
    QTemporaryDir dir;
    const AppFolders folders = AppFolders::fromProgramFolder(dir.path());
    EXPECT_TRUE(folders.createSettingsFolder());
    EXPECT_TRUE(folders.createLanguageFolder());
    EXPECT_TRUE(QDir(folders.settingsFolder).exists());
    EXPECT_TRUE(QDir(folders.languageFolder).exists());
    // Creating a folder that already exists still reports success.
    EXPECT_TRUE(folders.createSettingsFolder()) << "an existing folder is fine";

    // A file where the program folder should be: nothing can be created below it.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("plain")), "x"));
    // The program folder is a regular file, so no folder can be made below it and both calls must
    // fail.
    const AppFolders blocked = AppFolders::fromProgramFolder(dir.filePath(QStringLiteral("plain")));
    EXPECT_FALSE(blocked.createSettingsFolder());
    EXPECT_FALSE(blocked.createLanguageFolder());
}

TEST(AppFoldersLanguageFile, FindsAListedFileWhosePrefixDiffersInLetterCase)
{
    QTemporaryDir dir;
    const AppFolders folders = AppFolders::fromProgramFolder(dir.path());
    ASSERT_TRUE(folders.createLanguageFolder());
    ASSERT_TRUE(writeFile(folders.languageFolder + "LANGUAGE_Deutsch.INI", "x"));
    ASSERT_TRUE(writeFile(folders.languageFolder + "Language_English.ini", "x"));
    // Two files differing only in letter case both exist, to show which one an exact request
    // picks.
    ASSERT_TRUE(writeFile(folders.languageFolder + "language_english.ini", "x"));

    // Prefix and extension in other letter case are still found.
    EXPECT_EQ(folders.languageFile(QStringLiteral("Deutsch")),
              folders.languageFolder + "LANGUAGE_Deutsch.INI");
    // The exact name wins; the language name itself keeps its letter case.
    EXPECT_EQ(folders.languageFile(QStringLiteral("English")),
              folders.languageFolder + "Language_English.ini");
    EXPECT_EQ(folders.languageFile(QStringLiteral("english")),
              folders.languageFolder + "language_english.ini");
    // The language part must match in letter case, so "deutsch" finds no file and the plain
    // "Language_deutsch.ini" path comes back though it does not exist.
    EXPECT_EQ(folders.languageFile(QStringLiteral("deutsch")),
              folders.languageFolder + "Language_deutsch.ini");
}

} // namespace
} // namespace kz
