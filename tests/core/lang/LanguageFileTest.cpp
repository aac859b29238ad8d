/*
 * Tests LanguageFile, which reads language text into LanguageTables. A read is signed only when
 * [GENERAL] entries 0 and 1 hold two fixed signature values. Each section has a fixed size, and a
 * value past it stops the read with overflow. The tests also cover how values and headers are
 * parsed, line ends, encodings (UTF-8 with or without mark, GB18030, UTF-16 with mark, Windows
 * single-byte text), the file size limit, devices that fail, and the shipped English and Chinese
 * files. Most tests start from oldTables, so any entry a read did not reach still shows "old".
 * Expected tables are built with readText, while bytes go through readBytes or read.
 */
#include "lang/LanguageFile.h"
#include "lang/LanguageReceivers.h"
#include "lang/LanguageTables.h"
#include "lang/ProgramTexts.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"
#include "systest/CriteriaWords.h"

#include "TestFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace kz::LanguageFile {
// Readable results in failure messages.
static void PrintTo(Result r, std::ostream* os)
{
    // Defined inside the LanguageFile namespace so that gtest finds it through argument-dependent
    // lookup. The last line prints the number of any value that is not one of the listed
    // enumerators.
    switch (r) {
    case Result::complete:
        *os << "complete";
        return;
    case Result::notOpened:
        *os << "notOpened";
        return;
    case Result::badSignature:
        *os << "badSignature";
        return;
    case Result::overflow:
        *os << "overflow";
        return;
    case Result::tooLarge:
        *os << "tooLarge";
        return;
    case Result::readError:
        *os << "readError";
        return;
    }
    *os << static_cast<int>(r);
}
} // namespace kz::LanguageFile

namespace kz {
namespace {

using Result = LanguageFile::Result;
using S = LanguageSection;

const QString old = QStringLiteral("old");

// Tables as a previous language file left them: every entry "old", so that what a file reaches
// and what it leaves alone can both be seen.
LanguageTables oldTables()
{
    LanguageTables tables;
    // Sections are numbered from 1 to sectionCount, not from 0, and each section has its own size.
    for (int s = 1; s <= LanguageTables::sectionCount; ++s) {
        const auto section = static_cast<S>(s);
        for (int e = 0; e < LanguageTables::size(section); ++e)
            tables.setText(section, e, old);
    }
    return tables;
}

// The opening of every good language file.
const QString signatureLines = QStringLiteral("[GENERAL]\n"
                                              "Program=KZENTA_Installation_Assistant\n"
                                              "Author=OskelAir Service Tools\n");

Result readLines(const QString& text, LanguageTables& tables)
{
    // readText takes text that is already decoded, so these tests skip opening files and decoding.
    return LanguageFile::readText(text, tables);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; a short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// ---------------------------------------------------------------------------------------------
// Signature

struct SignatureCase {
    const char* name;
    QString text;
    Result expected;
    QString general0;
    QString general1;
    QString formMain0; // stands after [GENERAL]: only reached when the signature holds
};

void PrintTo(const SignatureCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(LanguageSignature, CheckedOnceGeneralHoldsTwoValues)
{
    const SignatureCase& c = GetParam();
    LanguageTables tables = oldTables();
    EXPECT_EQ(readLines(c.text, tables), c.expected);
    EXPECT_EQ(tables.text(S::General, 0), c.general0);
    EXPECT_EQ(tables.text(S::General, 1), c.general1);
    // In the failing cases a third [GENERAL] value follows, and it still reads "old". The check
    // runs once the section holds two values, and a failed check stops the read before the third
    // value is stored.
    EXPECT_EQ(tables.text(S::General, 2), old) << "nothing stored after the stop";
    EXPECT_EQ(tables.text(S::FormMain, 0), c.formMain0);
}

// The signature is a case-sensitive substring test tied to entry order. It may follow other
// sections, and values stored before a failure stay. The check also runs at the end of the text.
// With no [GENERAL] at all, "Main" is stored and the result is still badSignature. A second
// [GENERAL] restarts at entry 0, so "Other" replaces the program value and the check fails.
const SignatureCase signatureCases[] = {
    {"Present", signatureLines + "[FORM_MAIN]\nCaption=Main\n", Result::complete,
     "KZENTA_Installation_Assistant", "OskelAir Service Tools", "Main"},
    {"ContainedInLongerValues",
     "[GENERAL]\nA= for KZENTA_Installation_Assistant only\nB=by OskelAir Service Tools, "
     "2024\n[FORM_MAIN]\nCaption=Main\n",
     Result::complete, " for KZENTA_Installation_Assistant only", "by OskelAir Service Tools, 2024",
     "Main"},
    {"MissingInEntry0",
     "[GENERAL]\nA=Some_Other_Program\nB=OskelAir Service Tools\nC=Menu\n[FORM_MAIN]\nX=Main\n",
     Result::badSignature, "Some_Other_Program", "OskelAir Service Tools", old},
    {"MissingInEntry1",
     "[GENERAL]\nA=KZENTA_Installation_Assistant\nB=Someone Else\nC=Menu\n[FORM_MAIN]\nX=Main\n",
     Result::badSignature, "KZENTA_Installation_Assistant", "Someone Else", old},
    {"OtherLetterCase", "[GENERAL]\nA=kzenta_installation_assistant\nB=OskelAir Service Tools\n",
     Result::badSignature, "kzenta_installation_assistant", "OskelAir Service Tools", old},
    {"Swapped", "[GENERAL]\nB=OskelAir Service Tools\nA=KZENTA_Installation_Assistant\n",
     Result::badSignature, "OskelAir Service Tools", "KZENTA_Installation_Assistant", old},
    {"AfterOtherSections", "[FORM_MAIN]\nCaption=Main\n" + signatureLines, Result::complete,
     "KZENTA_Installation_Assistant", "OskelAir Service Tools", "Main"},
    // Without the signature lines nothing is applied; what was stored on the way stays, as
    // after any stop.
    {"Empty", "", Result::badSignature, old, old, old},
    {"NoGeneralSection", "[FORM_MAIN]\nCaption=Main\n", Result::badSignature, old, old, "Main"},
    {"GeneralWithOneValue", "[GENERAL]\nA=Anything\n[FORM_MAIN]\nCaption=Main\n",
     Result::badSignature, "Anything", old, "Main"},
    {"GeneralAgainWithOneOtherValue", signatureLines + "[FORM_MAIN]\nX=Main\n[GENERAL]\nA=Other\n",
     Result::badSignature, "Other", "OskelAir Service Tools", "Main"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageSignature, ::testing::ValuesIn(signatureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Section sizes: exactly full reads through, one more value stops the file

struct SectionCase {
    const char* header;
    S section;
    int size;
};

void PrintTo(const SectionCase& c, std::ostream* os)
{
    *os << c.header;
}

class LanguageSectionSize : public ::testing::TestWithParam<SectionCase> {
protected:
    // A section after the one under test, whose value is only stored when reading gets past it.
    static S follower(const SectionCase& c)
    {
        // The follower must be a different section so that its entry 0 shows whether reading got
        // past the section under test. [PGM_TEXT] therefore gets [MENU_SYSTEST] as its follower.
        return c.section == S::PgmText ? S::MenuSysTest : S::PgmText;
    }

    // Signature, then the section with `values` value lines, then the follower. [GENERAL]
    // carries the signature itself: a second header would start it again at entry 0.
    static QString file(const SectionCase& c, int values)
    {
        // CRLF line ends are used here; other line ends are covered by LanguageLineEnds.
        QString text = signatureLines;
        if (c.section != S::General)
            text += QString::fromLatin1(c.header) + "\r\n";
        for (int i = 0; i < values; ++i)
            text += QStringLiteral("Key%1=v%1\r\n").arg(i);
        text += follower(c) == S::PgmText ? "[PGM_TEXT]\r\n" : "[MENU_SYSTEST]\r\n";
        return text + "After=after\r\n";
    }
};

TEST_P(LanguageSectionSize, FullSectionIsCompleteOneMoreOverflows)
{
    const SectionCase& c = GetParam();
    // Example for [GENERAL], size 6: four value lines v0 to v3 follow the two signature lines, and
    // entry 5 must read "v3". With five lines the fifth overflows, entry 5 still reads "v3", and
    // the follower stays "old".
    const int first = c.section == S::General ? 2 : 0; // the signature takes two places
    // For [FORM_MAIN], size 3: values v0 to v2, so entry 2 must read "v2".
    const QString last = QStringLiteral("v%1").arg(c.size - 1 - first);

    LanguageTables full = oldTables();
    EXPECT_EQ(readLines(file(c, c.size - first), full), Result::complete);
    EXPECT_EQ(full.text(c.section, c.size - 1), last);
    EXPECT_EQ(full.text(follower(c), 0), QStringLiteral("after"));

    LanguageTables over = oldTables();
    EXPECT_EQ(readLines(file(c, c.size - first + 1), over), Result::overflow);
    // In [GENERAL], entry 0 keeps the signature's program value; every other section starts with
    // v0.
    EXPECT_EQ(over.text(c.section, 0), first ? "KZENTA_Installation_Assistant" : "v0");
    EXPECT_EQ(over.text(c.section, c.size - 1), last) << "values before the overflow stay";
    EXPECT_EQ(over.text(follower(c), 0), old) << "nothing after the overflow";
}

// Each size is the number of entries the section accepts. That many values read complete, and one
// more gives overflow.
const SectionCase sectionCases[] = {
    {"[GENERAL]", S::General, 6},
    {"[MENU_SYSTEST]", S::MenuSysTest, 11},
    {"[FORM_MAIN]", S::FormMain, 3},
    {"[TAB_INSTALLATION]", S::TabInstallation, 31},
    {"[TAB_OPERATION]", S::TabOperation, 71},
    {"[TAB_TestReport]", S::TabTestReport, 51},
    {"[TAB_AbbrDescription]", S::TabAbbrDescription, 41},
    {"[TAB_TroubleShooting]", S::TabTroubleShooting, 101},
    {"[PGM_TEXT]", S::PgmText, 101},
};

INSTANTIATE_TEST_SUITE_P(Sections, LanguageSectionSize, ::testing::ValuesIn(sectionCases),
                         [](const auto& info) {
                             // The test name is the header without its non-alphanumeric
                             // characters; for example "[TAB_TestReport]" becomes "TABTestReport".
                             std::string name = info.param.header;
                             name.erase(std::remove_if(name.begin(), name.end(),
                                                       [](char ch) { return !std::isalnum(ch); }),
                                        name.end());
                             return name;
                         });

TEST(LanguageFileRead, ShortSectionLeavesLaterEntriesAndIsComplete)
{
    // 27 of the 31 [TAB_INSTALLATION] entries are given. Fewer values than the size is not an
    // error, and entries 27 to 30 keep their old text.
    QString text = signatureLines + "[TAB_INSTALLATION]\n";
    for (int i = 0; i < 27; ++i)
        text += QStringLiteral("Item%1=new%1\n").arg(i);
    LanguageTables tables = oldTables();
    EXPECT_EQ(readLines(text, tables), Result::complete);
    EXPECT_EQ(tables.text(S::TabInstallation, 26), QStringLiteral("new26"));
    for (int e = 27; e <= 30; ++e)
        EXPECT_EQ(tables.text(S::TabInstallation, e), old) << "entry " << e;
}

TEST(LanguageFileRead, SkippedLinesTakeNoEntryAndRepeatedHeaderStartsAgain)
{
    // The value before any header goes into no section. The empty line, the blank-only line and
    // the line without "=" take no entry, so "two" lands at entry 1. The repeated header starts
    // again at entry 0, where "again" replaces "one". The signature at the end makes the read
    // complete.
    const QString text = QStringLiteral("Before=header\n"
                                        "[FORM_MAIN]\n"
                                        "A=one\n"
                                        "\n"
                                        "   \t \n"
                                        "; a comment without the sign\n"
                                        "B=two\n"
                                        "[FORM_MAIN]\n"
                                        "C=again\n") +
                         signatureLines;
    LanguageTables tables = oldTables();
    EXPECT_EQ(readLines(text, tables), Result::complete);
    EXPECT_EQ(tables.text(S::FormMain, 0), QStringLiteral("again"));
    EXPECT_EQ(tables.text(S::FormMain, 1), QStringLiteral("two"));
    EXPECT_EQ(tables.text(S::FormMain, 2), old);
    // Checks that the value before the first header reached no other section's entry 0.
    for (int s = 1; s <= LanguageTables::sectionCount; ++s) {
        if (static_cast<S>(s) != S::FormMain && static_cast<S>(s) != S::General) {
            EXPECT_EQ(tables.text(static_cast<S>(s), 0), old)
                << "value before any header stored in section " << s;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Value lines

struct ValueCase {
    const char* name;
    QString line;
    QString expected;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LanguageValue, IsEverythingAfterTheLastEqualsSign)
{
    LanguageTables tables = oldTables();
    ASSERT_EQ(readLines(signatureLines + "[FORM_MAIN]\r\n" + GetParam().line + "\r\n", tables),
              Result::complete);
    EXPECT_EQ(tables.text(S::FormMain, 0), GetParam().expected);
}

// The value is all the text after the last "=". Blanks around it are kept, the key does not
// matter, and brackets inside a value do not make a header because the line has "=".
const ValueCase valueCases[] = {
    {"Plain", "Caption=Main window", "Main window"},
    {"TwoSignsKeepBlankAfterLast", "Caption=a=b= c", " c"},
    {"BlanksAroundValueKept", "  Caption =  padded  ", "  padded  "},
    {"EmptyValue", "Caption=", ""},
    {"NoKey", "=value", "value"},
    {"BracketsInValue", "Caption=[FORM_MAIN]", "[FORM_MAIN]"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageValue, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Header lines

struct HeaderCase {
    const char* name;
    QString line;
    bool recognised;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageHeader : public ::testing::TestWithParam<HeaderCase> {};

// An unrecognised line has no "=", so it is skipped and the value after it continues
// [MENU_SYSTEST].
TEST_P(LanguageHeader, RecognisedOnlyAsWrittenAfterTrimming)
{
    const HeaderCase& c = GetParam();
    const QString text = signatureLines + "[MENU_SYSTEST]\nA=first\n" + c.line + "\nB=second\n";
    LanguageTables tables = oldTables();
    ASSERT_EQ(readLines(text, tables), Result::complete);
    EXPECT_EQ(tables.text(S::MenuSysTest, 0), QStringLiteral("first"));
    // A recognised header moves "second" into [FORM_MAIN] entry 0; otherwise it is [MENU_SYSTEST]
    // entry 1.
    EXPECT_EQ(tables.text(S::FormMain, 0), c.recognised ? QStringLiteral("second") : old);
    EXPECT_EQ(tables.text(S::MenuSysTest, 1), c.recognised ? old : QStringLiteral("second"));
}

// Blanks and tabs around a header are trimmed, but the name is matched by case and blanks inside
// the brackets are not trimmed. An unknown name or a missing closing bracket makes no header.
const HeaderCase headerCases[] = {
    {"Exact", "[FORM_MAIN]", true},           {"BlanksBefore", "   [FORM_MAIN]", true},
    {"BlanksAfter", "[FORM_MAIN]   ", true},  {"TabAndBlanksAround", "\t [FORM_MAIN] ", true},
    {"LowerCase", "[form_main]", false},      {"MixedCase", "[Form_Main]", false},
    {"BlankInside", "[ FORM_MAIN ]", false},  {"UnknownSection", "[TAB_UNKNOWN]", false},
    {"UnclosedBracket", "[FORM_MAIN", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageHeader, ::testing::ValuesIn(headerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Line ends and encodings

const QString chinese = QString::fromUtf8("\xE4\xB8\xBB\xE7\xAA\x97\xE5\x8F\xA3"); // main window
const QString chinese2 = QString::fromUtf8("\xE5\xAE\x89\xE8\xA3\x85");            // installation

QString sampleText(const QString& lineEnd)
{
    // The sample has an empty line, a blank-only line, a value with a trailing blank and one with
    // a leading blank, so the expected entries show that blanks in values are kept and blank lines
    // take no entry.
    const QStringList lines{"[GENERAL]",
                            "Program=KZENTA_Installation_Assistant",
                            "Author=OskelAir Service Tools",
                            "",
                            "[FORM_MAIN]",
                            "Caption=" + chinese + " ",
                            "   ",
                            "Second=" + chinese2,
                            "[TAB_INSTALLATION]",
                            "Tab= Installation"};
    // No line end follows the last line; each test case adds its own ending.
    return lines.join(lineEnd);
}

void expectSample(const LanguageTables& tables)
{
    EXPECT_EQ(tables.text(S::General, 1), QStringLiteral("OskelAir Service Tools"));
    EXPECT_EQ(tables.text(S::FormMain, 0), chinese + " ");
    EXPECT_EQ(tables.text(S::FormMain, 1), chinese2);
    // Entry 2 stays "old" because the blank-only line between the two values took no entry.
    EXPECT_EQ(tables.text(S::FormMain, 2), old);
    EXPECT_EQ(tables.text(S::TabInstallation, 0), QStringLiteral(" Installation"));
    EXPECT_EQ(tables.text(S::TabInstallation, 1), old);
}

struct LineEndCase {
    const char* name;
    QString lineEnd;
    QString fileEnd;
};

void PrintTo(const LineEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LanguageLineEnds, ReadAlike)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Language_Test.ini"));
    const QString text = sampleText(GetParam().lineEnd) + GetParam().fileEnd;
    ASSERT_TRUE(writeBytes(path, text.toUtf8()));
    LanguageTables tables = oldTables();
    EXPECT_EQ(LanguageFile::read(path, tables), Result::complete);
    expectSample(tables);
}

// Lone CR line ends, and a last line with no line end, must read exactly like CRLF.
const LineEndCase lineEndCases[] = {
    {"CrLf", "\r\n", "\r\n"},
    {"CrOnly", "\r", "\r"},
    {"LfOnly", "\n", "\n"},
    {"CrLfNoEndAtLastLine", "\r\n", ""},
    {"CrOnlyNoEndAtLastLine", "\r", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageLineEnds, ::testing::ValuesIn(lineEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageEncoding, Utf8WithMarkAndGb18030ReadAlike)
{
    const QString text = sampleText(QStringLiteral("\r\n")) + "\r\n";
    QStringEncoder toGb18030("GB18030");
    // The codec is looked up by name. When it is missing the test fails rather than being skipped.
    ASSERT_TRUE(toGb18030.isValid()) << "GB18030 codec not available";
    const QByteArray gb18030 = toGb18030.encode(text);
    ASSERT_FALSE(toGb18030.hasError());
    // Only a file that is not valid UTF-8 shows the fallback at work.
    QStringDecoder utf8Check(QStringDecoder::Utf8);
    const QString asUtf8 = utf8Check.decode(gb18030);
    // The GB18030 bytes must be invalid as UTF-8; only then does this case reach the fallback
    // decoding.
    ASSERT_TRUE(utf8Check.hasError());

    QTemporaryDir dir;
    // The UTF-8 byte-order mark; it must be dropped before the first header, or the header line
    // would not be recognised.
    const QByteArray bom("\xEF\xBB\xBF");
    struct {
        const char* name;
        QByteArray bytes;
    } const files[] = {{"utf8.ini", text.toUtf8()},
                       {"utf8bom.ini", bom + text.toUtf8()},
                       {"gb18030.ini", gb18030}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        ASSERT_TRUE(writeBytes(path, f.bytes));
        LanguageTables tables = oldTables();
        EXPECT_EQ(LanguageFile::read(path, tables), Result::complete);
        EXPECT_EQ(tables.text(S::General, 0), QStringLiteral("KZENTA_Installation_Assistant"))
            << "byte-order mark left in front of the first header";
        expectSample(tables);
    }
}

// ---------------------------------------------------------------------------------------------
// Files as they turn up in the field, chosen by the name stored as the default language

QByteArray shippedBytes(const char* language)
{
    // KZ_SOURCE_DIR is given by the build, so the tests read the resource files straight from the
    // source tree.
    return test::readFile(QStringLiteral(KZ_SOURCE_DIR "/resources/language/Language_%1.ini")
                              .arg(QString::fromLatin1(language)));
}

// The shipped file's text, without its UTF-8 byte-order mark.
QString shippedText(const char* language)
{
    // QString::remove drops every U+FEFF, not only a leading one. The result can be given to
    // readText or encoded again with or without a mark.
    return QString::fromUtf8(shippedBytes(language)).remove(QChar(0xFEFF));
}

QByteArray utf16(const QString& text, QStringEncoder::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding,
                           mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

// The English file padded with comment lines to exactly size bytes.
QByteArray englishPaddedTo(qsizetype size)
{
    QByteArray bytes = shippedBytes("English");
    // Ten-byte comment lines are added while a whole one still fits, and then ';' fills the rest.
    // For example, 95 bytes short gives nine padding lines and five ';'. Lines without "=" take no
    // entry, so the padding changes no text.
    while (bytes.size() + 10 <= size)
        bytes += "; padding\n";
    return bytes + QByteArray(size - bytes.size(), ';');
}

QByteArray randomBytes()
{
    // A fixed seed gives the same 4096 bytes on every run; they are expected to fail the signature
    // check.
    std::mt19937 random(1234);
    QByteArray bytes(4096, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The Chinese file, with one stray byte in the middle of the value of [MENU_SYSTEST] entry 1.
QByteArray chineseWithAStrayByte()
{
    QByteArray bytes = shippedBytes("Chinese");
    // "Menu_ComPort=" is 13 characters long, so the stray byte goes 3 bytes into that line's
    // value.
    const qsizetype at = bytes.indexOf("Menu_ComPort=") + 16;
    return bytes.insert(at, '\xFF');
}

// toLatin1 writes the umlauts and sharp s as single bytes, which are not valid UTF-8. The two
// [TAB_OPERATION] values that hold them are therefore marked unreadable, while every other line
// must come through intact.
const QString germanText = signatureLines + "[FORM_MAIN]\r\n"
                                            "Caption=Installationsassistent\r\n"
                                            "[TAB_OPERATION]\r\n"
                                            "Tab=Betrieb\r\n"
                                            "Click=Hier klicken f\u00FCr Abk\u00FCrzungen\r\n"
                                            "Frame=Au\u00DFenger\u00E4t\r\n"
                                            "Run=Anzeige\r\n";

struct FieldFileCase {
    const char* name;
    QString language;
    std::function<QByteArray()> bytes; // made when the case runs: some are big
    Result expected;
    QString reads = {}; // the text the tables must show after; empty: no entry may change
    std::vector<std::pair<S, int>> unreadable = {}; // entries whose bytes make no text
};

void PrintTo(const FieldFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanguageFileInTheField : public ::testing::TestWithParam<FieldFileCase> {};

// The language name is written to the default-language settings file and read back before it is
// used to build the path, so names with a comma or quote marks must survive that round trip. The
// expected tables are oldTables with c.reads applied, or left unchanged when reads is empty. Every
// entry is compared except those listed as unreadable.
TEST_P(LanguageFileInTheField, AppliedOnlyWhenWholeAndSigned)
{
    const FieldFileCase& c = GetParam();
    QTemporaryDir dir;
    const AppFolders folders = AppFolders::fromProgramFolder(dir.path());
    ASSERT_TRUE(folders.createLanguageFolder());
    ASSERT_TRUE(folders.createSettingsFolder());
    ASSERT_TRUE(
        test::writeFile(folders.languageFolder + "Language_" + c.language + ".ini", c.bytes()));
    // As at the next start: the file is found by the name stored as the default.
    ASSERT_TRUE(SettingsFiles::writeLine(folders.defaultLanguageFile(), c.language));
    const QString stored =
        SettingsFiles::readFirstField(folders.defaultLanguageFile()).value_or(QString());
    EXPECT_EQ(stored, c.language);

    LanguageTables tables = oldTables();
    EXPECT_EQ(LanguageFile::read(folders.languageFile(stored), tables), c.expected);

    LanguageTables expected = oldTables();
    if (!c.reads.isEmpty()) {
        // reads is already decoded text, so readText gives exactly the tables that reading the
        // bytes should produce.
        ASSERT_EQ(LanguageFile::readText(c.reads, expected), Result::complete);
    }
    for (int s = 1; s <= LanguageTables::sectionCount; ++s) {
        const auto section = static_cast<S>(s);
        for (int e = 0; e < LanguageTables::size(section); ++e) {
            const bool unreadable = std::find(c.unreadable.begin(), c.unreadable.end(),
                                              std::pair(section, e)) != c.unreadable.end();
            if (!unreadable) {
                EXPECT_EQ(tables.text(section, e), expected.text(section, e))
                    << "section " << s << " entry " << e;
            }
        }
    }
}

// UTF-16 is accepted only with a byte-order mark: without one the bytes fail the signature. A mark
// alone, or a mark followed by unsigned text, gives badSignature. Exactly maxFileSize bytes still
// reads; one byte more is tooLarge, so nothing is applied.
const FieldFileCase fieldFileCases[] = {
    {"English", "English", [] { return shippedBytes("English"); }, Result::complete,
     shippedText("English")},
    {"NameWithComma", "Deutsch, Schweiz", [] { return shippedBytes("English"); }, Result::complete,
     shippedText("English")},
    {"NameWithQuote", "Deutsch \"CH\"", [] { return shippedBytes("English"); }, Result::complete,
     shippedText("English")},
    {"Empty", "Leer", [] { return QByteArray(); }, Result::badSignature},
    {"Utf16LittleEndianWithMark", "Utf16",
     [] { return utf16(shippedText("English"), QStringEncoder::Utf16LE, true); }, Result::complete,
     shippedText("English")},
    {"Utf16BigEndianWithMark", "Utf16",
     [] { return utf16(shippedText("Chinese"), QStringEncoder::Utf16BE, true); }, Result::complete,
     shippedText("Chinese")},
    {"Utf16LittleEndianMarkOnlyAndNotes", "Utf16",
     [] { return utf16("Notes\r\nNothing=here\r\n", QStringEncoder::Utf16LE, true); },
     Result::badSignature},
    {"Utf16BigEndianMarkOnly", "Utf16", [] { return utf16("", QStringEncoder::Utf16BE, true); },
     Result::badSignature},
    {"Utf16LittleEndianWithoutMark", "Utf16",
     [] { return utf16(shippedText("English"), QStringEncoder::Utf16LE, false); },
     Result::badSignature},
    {"Utf16BigEndianWithoutMark", "Utf16",
     [] { return utf16(shippedText("English"), QStringEncoder::Utf16BE, false); },
     Result::badSignature},
    {"RandomBytes", "Zufall", randomBytes, Result::badSignature},
    {"Utf8WithOneStrayByte",
     "Chinese",
     chineseWithAStrayByte,
     Result::complete,
     shippedText("Chinese"),
     {{S::MenuSysTest, 1}}},
    {"Windows1252",
     "Deutsch",
     [] { return germanText.toLatin1(); },
     Result::complete,
     germanText,
     {{S::TabOperation, 1}, {S::TabOperation, 2}}},
    {"ExactlyTheLimit", "English", [] { return englishPaddedTo(LanguageFile::maxFileSize); },
     Result::complete, shippedText("English")},
    {"OneByteOverTheLimit", "English",
     [] { return englishPaddedTo(LanguageFile::maxFileSize + 1); }, Result::tooLarge},
    {"TwoMiB", "English", [] { return englishPaddedTo(2 * 1024 * 1024); }, Result::tooLarge},
};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageFileInTheField, ::testing::ValuesIn(fieldFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFileRead, WindowsTextKeepsItsLinesApart)
{
    // Each line is decoded on its own: a byte that starts a two-byte character in GB18030 at
    // the end of a line cannot swallow the line ending and the next value.
    LanguageTables tables = oldTables();
    ASSERT_EQ(LanguageFile::readBytes(germanText.toLatin1(), tables), Result::complete);
    EXPECT_TRUE(tables.text(S::TabOperation, 1).startsWith(QStringLiteral("Hier klicken f")));
    EXPECT_TRUE(tables.text(S::TabOperation, 2).startsWith(QStringLiteral("Au")));
    // The plain ASCII line after the Windows text must come through whole.
    EXPECT_EQ(tables.text(S::TabOperation, 3), QStringLiteral("Anzeige"));
}

// Devices that tell no size, and devices that fail: never read whole, never applied.
TEST(LanguageFileRead, EndlessOrFailingDeviceIsRefused)
{
    QTemporaryDir dir;
    const QString endless = dir.filePath(QStringLiteral("Language_Zero.ini"));
    // A symbolic link to /dev/zero poses as a language file. Where the link cannot be made, the
    // test is skipped.
    if (!QFile::link(QStringLiteral("/dev/zero"), endless) || !QFile::exists(endless))
        GTEST_SKIP() << "no /dev/zero to link to";
    LanguageTables tables = oldTables();
    // A device with no fixed size is refused before reading, and the tables stay untouched.
    EXPECT_EQ(LanguageFile::read(endless, tables), Result::notOpened) << "a device";
    EXPECT_EQ(tables.text(S::General, 0), old);

    // Reading this process's memory at address 0 fails at once.
    const QString failing = dir.filePath(QStringLiteral("Language_Mem.ini"));
    // This skip comes after the /dev/zero half has already been checked.
    if (!QFile::link(QStringLiteral("/proc/self/mem"), failing) || !QFile::exists(failing))
        GTEST_SKIP() << "no /proc/self/mem to link to";
    EXPECT_EQ(LanguageFile::read(failing, tables), Result::readError);
    EXPECT_EQ(tables.text(S::General, 0), old);
}

TEST(LanguageFileRead, MissingFileLeavesTablesUntouched)
{
    QTemporaryDir dir;
    LanguageTables tables = oldTables();
    EXPECT_EQ(LanguageFile::read(dir.filePath(QStringLiteral("Language_None.ini")), tables),
              Result::notOpened);
    EXPECT_EQ(tables.text(S::General, 0), old);
    // A path that names a folder is refused the same way as a missing file.
    EXPECT_EQ(LanguageFile::read(dir.path(), tables), Result::notOpened) << "a folder";
}

// ---------------------------------------------------------------------------------------------
// The files shipped with the program

class ShippedLanguageFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageFile, ReadsCompleteWithSignature)
{
    const QString path = QStringLiteral(KZ_SOURCE_DIR "/resources/language/Language_%1.ini")
                             .arg(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    LanguageTables tables;
    EXPECT_EQ(LanguageFile::read(path, tables), Result::complete);
    // A file without [GENERAL] would read complete too; a shipped one must carry the signature.
    EXPECT_TRUE(tables.text(S::General, 0).contains(LanguageFile::signature));
    EXPECT_TRUE(tables.text(S::General, 1).contains(LanguageFile::authorMarker));
    EXPECT_FALSE(tables.text(S::FormMain, 0).isEmpty());
}

// Every text the program takes from a language file is in both shipped files: a control left
// out would keep the other language's caption.
TEST_P(ShippedLanguageFile, CarriesEveryTextTheProgramShows)
{
    const QString path = QStringLiteral(KZ_SOURCE_DIR "/resources/language/Language_%1.ini")
                             .arg(QString::fromLatin1(GetParam()));
    LanguageTables tables;
    ASSERT_EQ(LanguageFile::read(path, tables), Result::complete);
    // Each receiver names the section and entry one control takes its text from, and both shipped
    // files must give a non-empty text for each of them.
    for (const LanguageReceiver& receiver : languageReceivers()) {
        EXPECT_FALSE(tables.text(receiver.section, receiver.entry).isEmpty())
            << "section " << static_cast<int>(receiver.section) << " entry " << receiver.entry
            << " (" << receiver.name.toStdString() << ")";
    }
    // The criteria panel's words, which the Chinese file gives as the built-in ones so that it
    // takes back what another language changed.
    for (int entry = CriteriaWords::firstEntry; entry <= CriteriaWords::buttonEntry; ++entry)
        EXPECT_FALSE(tables.text(S::TabTroubleShooting, entry).isEmpty()) << "criteria " << entry;
    if (QLatin1String(GetParam()) == QLatin1String("Chinese")) {
        // CriteriaWords built from the Chinese tables must equal the built-in words, both labels
        // and frames.
        const CriteriaWords words = CriteriaWords::fromTables(tables);
        EXPECT_EQ(words.labels, CriteriaWords::builtIn().labels);
        EXPECT_EQ(words.frames, CriteriaWords::builtIn().frames);
    }
    // The messages too, with every value marker of the English text: a translation that lost
    // "%2" would drop the port or the file name from its message.
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    // Collects every %1 to %9 marker and sorts the list, so a translation may place markers in
    // another order but must keep each one, repeats included.
    const auto markers = [](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : marker.globalMatch(text))
            found << m.captured();
        found.sort();
        return found;
    };
    const bool english = QLatin1String(GetParam()) == QLatin1String("English");
    for (const ProgramTexts::Entry& e : ProgramTexts::entries()) {
        const QString text = tables.text(e.section, e.entry);
        // The built-in English text is stored as UTF-16 data and converted here for comparison.
        const QString builtIn = QString::fromUtf16(e.english);
        EXPECT_EQ(markers(text), markers(builtIn))
            << "entry " << e.entry << ": " << text.toStdString();
        // The English file must also match the built-in English texts word for word.
        if (english) {
            EXPECT_EQ(text, builtIn);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageFile, ::testing::Values("English", "Chinese"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace kz
