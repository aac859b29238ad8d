#include "settings/SettingsFiles.h"
#include "settings/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// ---------------------------------------------------------------------------------------------
// First field of "DefaultLanguage.ini" and "ReportPath.ini"

struct FieldCase {
    const char* name;
    QByteArray content;
    QString expected;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsFirstField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SettingsFirstField, TakesTheFirstFieldOfTheFirstLine)
{
    EXPECT_EQ(SettingsFiles::firstField(GetParam().content), GetParam().expected);
}

const FieldCase fieldCases[] = {
    {"PlainCrLf", "English\r\n", "English"},
    {"NoLineEnd", "English", "English"},
    {"LfOnly", "English\nDeutsch\n", "English"},
    {"CrOnly", "English\rDeutsch\r", "English"},
    {"LeadingBlanksSkipped", "   English\r\n", "English"},
    {"LeadingTabAndBlankSkipped", "\t English\r\n", "English"},
    {"TrailingBlanksKept", "English  \r\n", "English  "},
    {"CommaEndsPath", "C:\\Reports\\site,north.xls\r\n", "C:\\Reports\\site"},
    {"QuotedKeepsComma", "\"C:\\Reports\\site,north.xls\"\r\n", "C:\\Reports\\site,north.xls"},
    {"QuotedAfterBlanks", "  \"Eng lish \",Deutsch\r\n", "Eng lish "},
    {"UnclosedQuoteStopsAtLineEnd", "\"English\r\n\"Deutsch\"\r\n", "English"},
    {"EmptyFile", "", ""},
    {"EmptyFirstLine", "\r\nEnglish\r\n", ""},
    {"ByteOrderMarkSkipped",
     "\xEF\xBB\xBF"
     "English\r\n",
     "English"},
    {"Utf8Chinese", "\xE4\xB8\xAD\xE6\x96\x87\r\n", QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87")},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFirstField, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Writing and reading the one-line files

class SettingsFilesIo : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SettingsFilesIo, WriteLineGivesTextAndCrLfAndReplacesALongerFile)
{
    const QString file = path(QStringLiteral("DefaultLanguage.ini"));
    ASSERT_TRUE(SettingsFiles::writeLine(file, QStringLiteral("Chinese_Simplified")));
    QString error;
    ASSERT_TRUE(SettingsFiles::writeLine(file, QStringLiteral("English"), &error));
    EXPECT_EQ(readAll(file), QByteArray("English\r\n"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(SettingsFiles::readFirstField(file), QStringLiteral("English"));
}

TEST_F(SettingsFilesIo, ReportPathWithCommaComesBackCut)
{
    const QString file = path(QStringLiteral("ReportPath.ini"));
    ASSERT_TRUE(SettingsFiles::writeLine(file, QStringLiteral("/home/eng/site, north.xls")));
    EXPECT_EQ(readAll(file), QByteArray("/home/eng/site, north.xls\r\n"));
    EXPECT_EQ(SettingsFiles::readFirstField(file), QStringLiteral("/home/eng/site"));
}

TEST_F(SettingsFilesIo, WriteLineReportsAnUnwritablePath)
{
    // Tests may run as root, so an unwritable place is one that cannot hold a file at all.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Initial.ini")));
    const QString cases[] = {path(QStringLiteral("missing/DefaultLanguage.ini")),
                             path(QStringLiteral("Initial.ini"))};
    for (const QString& target : cases) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(SettingsFiles::writeLine(target, QStringLiteral("English"), &error));
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
        EXPECT_FALSE(error.endsWith(QStringLiteral(": "))) << "no reason given";
    }
    EXPECT_FALSE(SettingsFiles::writeLine(cases[0], QStringLiteral("English")));
}

TEST_F(SettingsFilesIo, ReadFirstFieldOfAMissingOrUnreadableFileIsNothing)
{
    EXPECT_EQ(SettingsFiles::readFirstField(path(QStringLiteral("none.ini"))), std::nullopt);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_EQ(SettingsFiles::readFirstField(path(QStringLiteral("folder.ini"))), std::nullopt);
}

TEST(SettingsStore, ProgramFolderRoundTripsUnderItsNames)
{
    SettingsFiles::storeProgramFolder(QStringLiteral("/opt/first/"));
    const QString folder = QStringLiteral("/opt/kzenta, site 2/");
    SettingsFiles::storeProgramFolder(folder);
    EXPECT_EQ(SettingsFiles::storedProgramFolder(), folder);

    // Support staff look it up by these names.
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("OskelAir"),
                          QStringLiteral("OskelAir"));
    EXPECT_EQ(store.value(QStringLiteral("KZENTA_Installation_Assistant/sPath")).toString(),
              folder);
}

// ---------------------------------------------------------------------------------------------
// Folders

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
    EXPECT_EQ(folders.settingsFolder, c.program + "Initial/");
    EXPECT_EQ(folders.languageFolder, c.program + "Language/");
    EXPECT_EQ(folders.defaultLanguageFile(), c.program + "Initial/DefaultLanguage.ini");
    EXPECT_EQ(folders.initialFile(), c.program + "Initial/Initial.ini");
    EXPECT_EQ(folders.reportPathFile(), c.program + "Initial/ReportPath.ini");
    EXPECT_EQ(folders.defaultReportFile(), c.program + "Initial/kznt_report.xls");
    EXPECT_EQ(folders.languageFile(QStringLiteral("English")),
              c.program + "Language/Language_English.ini");
}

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
    EXPECT_TRUE(folders.createSettingsFolder()) << "an existing folder is fine";

    // A file where the program folder should be: nothing can be created below it.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("plain")), "x"));
    const AppFolders blocked = AppFolders::fromProgramFolder(dir.filePath(QStringLiteral("plain")));
    EXPECT_FALSE(blocked.createSettingsFolder());
    EXPECT_FALSE(blocked.createLanguageFolder());
}

TEST(AppFoldersLanguageFile, FindsAListedFileWhosePrefixDiffersInLetterCase)
{
    QTemporaryDir dir;
    const AppFolders folders = AppFolders::fromProgramFolder(dir.path());
    ASSERT_TRUE(folders.createLanguageFolder());
    ASSERT_TRUE(writeBytes(folders.languageFolder + "LANGUAGE_Deutsch.INI", "x"));
    ASSERT_TRUE(writeBytes(folders.languageFolder + "Language_English.ini", "x"));
    ASSERT_TRUE(writeBytes(folders.languageFolder + "language_english.ini", "x"));

    EXPECT_EQ(folders.languageFile(QStringLiteral("Deutsch")),
              folders.languageFolder + "LANGUAGE_Deutsch.INI");
    // The exact name wins; the language name itself keeps its letter case.
    EXPECT_EQ(folders.languageFile(QStringLiteral("English")),
              folders.languageFolder + "Language_English.ini");
    EXPECT_EQ(folders.languageFile(QStringLiteral("english")),
              folders.languageFolder + "language_english.ini");
    EXPECT_EQ(folders.languageFile(QStringLiteral("deutsch")),
              folders.languageFolder + "Language_deutsch.ini");
}

} // namespace
} // namespace kz
