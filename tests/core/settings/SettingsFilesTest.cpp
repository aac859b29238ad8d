#include "settings/SettingsFiles.h"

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

} // namespace
} // namespace kz
