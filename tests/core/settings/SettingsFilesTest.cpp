/*
 * Checks the one-line settings files. SettingsFiles::firstField picks the first field of the first
 * line from raw bytes, and writeLine writes a value so that readFirstField gives it back whole.
 * Further tests cover how much of a file is read, how failures are reported, and how the program
 * folder is kept in the platform's native user settings store. Parsing cases are one table of raw
 * bytes and expected text; writing cases are another, checked byte for byte on disk and again
 * after reading back. Unwritable places are built from a folder standing where a file belongs, or
 * from folder permissions checked under test::UnprivilegedUser, with a skip where the system does
 * not enforce them.
 */
#include "settings/SettingsFiles.h"

#include "TestFiles.h"
#include "UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

using test::writeFile;

QByteArray readAll(const QString& path)
{
    return test::readFile(path);
}

// Encodes the text as UTF-16 in the given byte order with a leading byte-order mark, which is how
// the parser has to tell such files from UTF-8.
QByteArray utf16WithMark(const QString& text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

// ---------------------------------------------------------------------------------------------
// First field of "DefaultLanguage.ini" and "ReportPath.ini"

struct FieldCase {
    const char* name;
    // Raw file bytes rather than text, so that encodings, marks and stray bytes reach the parser
    // as they would from disk.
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
    // firstField decodes the bytes itself. A UTF-8 or UTF-16 byte-order mark picks the encoding
    // and is dropped. Unmarked bytes whose first line is not valid UTF-8 come back as GB18030,
    // which is why the Gb18030Chinese row expects the same text as Utf8Chinese. An invalid byte on
    // a later line leaves the first line as UTF-8.
    EXPECT_EQ(SettingsFiles::firstField(GetParam().content), GetParam().expected);
}

// Leading blanks and tabs are dropped, but trailing ones are kept. An unquoted field ends at a
// comma, CR or LF. A double quote opens a quoted field only as the first character after the
// blanks; inside such a field commas stay and a doubled quote stands for one quote. A quote never
// closed ends at the line end, so the second line is never reached.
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
    // A stray byte on a later line must not turn the first line into mojibake.
    {"Utf8ChineseThenAStrayByte", "\xE4\xB8\xAD\xE6\x96\x87\r\nx\xFF\r\n",
     QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87")},
    {"Gb18030Chinese", "\xD6\xD0\xCE\xC4\r\n", QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87")},
    {"Utf16LittleEndian", utf16WithMark("Deutsch, Schweiz\r\nEnglish\r\n", QStringEncoder::Utf16LE),
     "Deutsch"},
    {"Utf16BigEndian", utf16WithMark("\"Deutsch, Schweiz\"\r\n", QStringEncoder::Utf16BE),
     "Deutsch, Schweiz"},
    {"QuotedWithDoubledQuotes", "\"Say \"\"hi\"\"\",x\r\n", "Say \"hi\""},
    {"QuotedEmpty", "\"\"\r\n", ""},
    {"QuotedDoubledQuoteOnly", "\"\"\"\"\r\n", "\""},
    {"QuoteInsideUnquotedKept", "Say \"hi\"\r\n", "Say \"hi\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFirstField, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Writing and reading the one-line files

class SettingsFilesIo : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, removed with the fixture; path names a file inside
    // it.
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SettingsFilesIo, WriteLineGivesTextAndCrLfAndReplacesALongerFile)
{
    const QString file = path(QStringLiteral("DefaultLanguage.ini"));
    // A longer value goes first, so the shorter second write shows that the file is cut to the new
    // length rather than overwritten only at its start.
    ASSERT_TRUE(SettingsFiles::writeLine(file, QStringLiteral("Chinese_Simplified")));
    QString error;
    ASSERT_TRUE(SettingsFiles::writeLine(file, QStringLiteral("English"), &error));
    EXPECT_EQ(readAll(file), QByteArray("English\r\n"));
    // A successful write leaves the error text empty.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(SettingsFiles::readFirstField(file), QStringLiteral("English"));
}

TEST_F(SettingsFilesIo, ReportPathWithCommaWrittenUnquotedComesBackCut)
{
    // As earlier versions wrote it.
    const QString file = path(QStringLiteral("ReportPath.ini"));
    // Unquoted, the comma ends the field, so such a file reads back only up to it.
    ASSERT_TRUE(writeFile(file, "/home/eng/site, north.xls\r\n"));
    EXPECT_EQ(SettingsFiles::readFirstField(file), QStringLiteral("/home/eng/site"));
}

// value is what writeLine gets; written is the exact bytes expected on disk.
struct LineCase {
    const char* name;
    QString value;
    QByteArray written;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsWriteLine : public ::testing::TestWithParam<LineCase> {};

// Plain values stay plain, as the format has always had them; quoted are only those that would
// not come back whole otherwise.
TEST_P(SettingsWriteLine, ComesBackWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DefaultLanguage.ini"));
    ASSERT_TRUE(SettingsFiles::writeLine(file, GetParam().value));
    EXPECT_EQ(readAll(file), GetParam().written);
    EXPECT_EQ(SettingsFiles::readFirstField(file), GetParam().value);
}

// Quotes are added only for a comma, a double quote, a leading blank or tab, or a leading
// byte-order mark. Inside them each quote is doubled, so a lone quote is written as four quote
// characters. Trailing blanks need no quotes because the reader keeps them. An empty value is a
// bare CR LF, which reads back as an empty field.
const LineCase lineCases[] = {
    {"Plain", "English", "English\r\n"},
    {"TrailingBlanks", "English  ", "English  \r\n"},
    {"Empty", "", "\r\n"},
    {"Chinese", QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"), "\xE4\xB8\xAD\xE6\x96\x87\r\n"},
    {"Comma", "Deutsch, Schweiz", "\"Deutsch, Schweiz\"\r\n"},
    {"ReportPathWithComma", "/home/eng/site, north.xls", "\"/home/eng/site, north.xls\"\r\n"},
    {"DoubleQuote", "Say \"hi\"", "\"Say \"\"hi\"\"\"\r\n"},
    {"OnlyAQuote", "\"", "\"\"\"\"\r\n"},
    {"LeadingBlanks", "  English", "\"  English\"\r\n"},
    {"LeadingTab", "\tEnglish", "\"\tEnglish\"\r\n"},
    // Unquoted, its bytes would open the file like a UTF-8 byte-order mark and be skipped.
    {"LeadingByteOrderMark", QChar(0xFEFF) + QStringLiteral("English"),
     "\"\xEF\xBB\xBF"
     "English\"\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWriteLine, ::testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFilesIo, OnlyTheStartOfAHugeFileIsRead)
{
    const QString file = path(QStringLiteral("DefaultLanguage.ini"));
    // Three times the cap in 'A's, with no comma or line end to stop at. The field comes back
    // exactly maxLineFileRead characters long, so no more than that is taken from the file.
    ASSERT_TRUE(writeFile(file, QByteArray(3 * SettingsFiles::maxLineFileRead, 'A') + "\r\n"));
    EXPECT_EQ(SettingsFiles::readFirstField(file), QString(SettingsFiles::maxLineFileRead, u'A'));

    // A device without end is no settings file.
    const QString endless = path(QStringLiteral("ReportPath.ini"));
    // A symbolic link to /dev/zero gives a path that never ends; readFirstField must return
    // nothing rather than a field.
    if (!QFile::link(QStringLiteral("/dev/zero"), endless) || !QFile::exists(endless))
        GTEST_SKIP() << "no /dev/zero to link to";
    EXPECT_EQ(SettingsFiles::readFirstField(endless), std::nullopt);
}

TEST_F(SettingsFilesIo, WriteLineReportsAnUnwritablePath)
{
    // Tests may run as root, so an unwritable place is one that cannot hold a file at all.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Initial.ini")));
    // A path under a folder that does not exist, and a path already taken by a folder: neither can
    // become a file, even for root.
    const QString cases[] = {path(QStringLiteral("missing/DefaultLanguage.ini")),
                             path(QStringLiteral("Initial.ini"))};
    for (const QString& target : cases) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(SettingsFiles::writeLine(target, QStringLiteral("English"), &error));
        // The message must name the path and carry a reason after it, not stop at the separator.
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
        EXPECT_FALSE(error.endsWith(QStringLiteral(": "))) << "no reason given";
    }
    // The error pointer is optional, and without it the failure still shows in the return value.
    EXPECT_FALSE(SettingsFiles::writeLine(cases[0], QStringLiteral("English")));
}

// A settings folder that takes no new file but holds a writable file: the file is written in
// place. Anything that still cannot be written is reported, never taken for saved.
TEST_F(SettingsFilesIo, ReadOnlyFolderWritesAWritableFileInPlace)
{
    const QString writable = path(QStringLiteral("DefaultLanguage.ini"));
    const QString protectedFile = path(QStringLiteral("ReportPath.ini"));
    const QString missing = path(QStringLiteral("Initial.ini"));
    ASSERT_TRUE(writeFile(writable, "Chinese_Simplified\r\n"));
    ASSERT_TRUE(writeFile(protectedFile, "/home/eng/report.xls\r\n"));
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(writable, readable | QFileDevice::WriteOwner |
                                                    QFileDevice::WriteGroup |
                                                    QFileDevice::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(protectedFile, readable));
    // The folder's permissions are kept here and put back after the block below; the folder itself
    // is left with read and search rights only.
    const QFileDevice::Permissions open = QFile::permissions(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | QFileDevice::ExeOwner |
                                                      QFileDevice::ExeGroup |
                                                      QFileDevice::ExeOther));

    bool reachable = false;
    bool folderBinds = false;
    bool shorter = false;
    bool longer = false;
    QByteArray afterShorter;
    QString protectedError;
    QString missingError;
    {
        // Results are stored in the variables above rather than checked here, so the folder's
        // permissions are restored before any skip ends the test.
        const test::UnprivilegedUser user;
        // reachable shows that this user can open the test folder at all. folderBinds shows that
        // the read-only folder really refuses a new file, which does not hold for a user the
        // system exempts from permissions.
        reachable = QFile(writable).open(QIODevice::ReadOnly);
        folderBinds = !QFile(path(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        if (reachable && folderBinds) {
            // A shorter value over a longer file: afterShorter must hold exactly the new line.
            shorter = SettingsFiles::writeLine(writable, QStringLiteral("English"));
            afterShorter = readAll(writable);
            longer = SettingsFiles::writeLine(writable, QStringLiteral("Deutsch, Schweiz"));
            EXPECT_FALSE(
                SettingsFiles::writeLine(protectedFile, QStringLiteral("x"), &protectedError));
            EXPECT_FALSE(SettingsFiles::writeLine(missing, QStringLiteral("x"), &missingError));
        }
    }
    // Deleting the temporary folder's entries needs write permission on it, so it is restored
    // first.
    QFile::setPermissions(dir.path(), open);
    if (!reachable)
        GTEST_SKIP() << "the test folder is out of reach for an unprivileged user";
    if (!folderBinds)
        GTEST_SKIP() << "a read-only folder does not stop this user";

    EXPECT_TRUE(shorter);
    EXPECT_EQ(afterShorter, QByteArray("English\r\n")) << "nothing of the longer file stays";
    EXPECT_TRUE(longer);
    EXPECT_EQ(SettingsFiles::readFirstField(writable), QStringLiteral("Deutsch, Schweiz"));
    // The read-only file must keep its old bytes.
    EXPECT_EQ(readAll(protectedFile), QByteArray("/home/eng/report.xls\r\n"));
    for (const QString& error : {protectedError, missingError}) {
        EXPECT_TRUE(error.startsWith(QStringLiteral("Could not save "))) << error.toStdString();
        EXPECT_FALSE(error.endsWith(QStringLiteral(": "))) << "no reason given";
    }
    // A failed save of a missing file must not leave a file behind.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SettingsFilesIo, ReadFirstFieldOfAMissingOrUnreadableFileIsNothing)
{
    EXPECT_EQ(SettingsFiles::readFirstField(path(QStringLiteral("none.ini"))), std::nullopt);
    // A folder bearing a settings file's name reads as nothing, like a missing file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_EQ(SettingsFiles::readFirstField(path(QStringLiteral("folder.ini"))), std::nullopt);
}

TEST(SettingsStore, ProgramFolderRoundTripsUnderItsNames)
{
    // Two stores, so the read must return the last one. The second value keeps its comma, its
    // space and its trailing slash.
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
