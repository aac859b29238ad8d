#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"

#include <QFile>
#include <QStringConverter>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>

namespace kz::LanguageFile {
// Readable results in failure messages.
static void PrintTo(Result r, std::ostream* os)
{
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
    return LanguageFile::readText(text, tables);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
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
    EXPECT_EQ(tables.text(S::General, 2), old) << "nothing stored after the stop";
    EXPECT_EQ(tables.text(S::FormMain, 0), c.formMain0);
}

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
    {"NoGeneralSection", "[FORM_MAIN]\nCaption=Main\n", Result::complete, old, old, "Main"},
    {"GeneralWithOneValue", "[GENERAL]\nA=Anything\n[FORM_MAIN]\nCaption=Main\n", Result::complete,
     "Anything", old, "Main"},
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
        return c.section == S::PgmText ? S::MenuSysTest : S::PgmText;
    }

    // Signature, then the section with `values` value lines, then the follower. [GENERAL]
    // carries the signature itself: a second header would start it again at entry 0.
    static QString file(const SectionCase& c, int values)
    {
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
    const int first = c.section == S::General ? 2 : 0; // the signature takes two places
    const QString last = QStringLiteral("v%1").arg(c.size - 1 - first);

    LanguageTables full = oldTables();
    EXPECT_EQ(readLines(file(c, c.size - first), full), Result::complete);
    EXPECT_EQ(full.text(c.section, c.size - 1), last);
    EXPECT_EQ(full.text(follower(c), 0), QStringLiteral("after"));

    LanguageTables over = oldTables();
    EXPECT_EQ(readLines(file(c, c.size - first + 1), over), Result::overflow);
    EXPECT_EQ(over.text(c.section, 0), first ? "KZENTA_Installation_Assistant" : "v0");
    EXPECT_EQ(over.text(c.section, c.size - 1), last) << "values before the overflow stay";
    EXPECT_EQ(over.text(follower(c), 0), old) << "nothing after the overflow";
}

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
                             std::string name = info.param.header;
                             name.erase(std::remove_if(name.begin(), name.end(),
                                                       [](char ch) { return !std::isalnum(ch); }),
                                        name.end());
                             return name;
                         });

TEST(LanguageFileRead, ShortSectionLeavesLaterEntriesAndIsComplete)
{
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
    const QString text = QStringLiteral("Before=header\n"
                                        "[FORM_MAIN]\n"
                                        "A=one\n"
                                        "\n"
                                        "   \t \n"
                                        "; a comment without the sign\n"
                                        "B=two\n"
                                        "[FORM_MAIN]\n"
                                        "C=again\n");
    LanguageTables tables = oldTables();
    EXPECT_EQ(readLines(text, tables), Result::complete);
    EXPECT_EQ(tables.text(S::FormMain, 0), QStringLiteral("again"));
    EXPECT_EQ(tables.text(S::FormMain, 1), QStringLiteral("two"));
    EXPECT_EQ(tables.text(S::FormMain, 2), old);
    for (int s = 1; s <= LanguageTables::sectionCount; ++s) {
        if (static_cast<S>(s) != S::FormMain) {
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
    ASSERT_EQ(readLines("[FORM_MAIN]\r\n" + GetParam().line + "\r\n", tables), Result::complete);
    EXPECT_EQ(tables.text(S::FormMain, 0), GetParam().expected);
}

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
    const QString text = "[MENU_SYSTEST]\nA=first\n" + c.line + "\nB=second\n";
    LanguageTables tables = oldTables();
    ASSERT_EQ(readLines(text, tables), Result::complete);
    EXPECT_EQ(tables.text(S::MenuSysTest, 0), QStringLiteral("first"));
    EXPECT_EQ(tables.text(S::FormMain, 0), c.recognised ? QStringLiteral("second") : old);
    EXPECT_EQ(tables.text(S::MenuSysTest, 1), c.recognised ? old : QStringLiteral("second"));
}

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
    return lines.join(lineEnd);
}

void expectSample(const LanguageTables& tables)
{
    EXPECT_EQ(tables.text(S::General, 1), QStringLiteral("OskelAir Service Tools"));
    EXPECT_EQ(tables.text(S::FormMain, 0), chinese + " ");
    EXPECT_EQ(tables.text(S::FormMain, 1), chinese2);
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
    ASSERT_TRUE(toGb18030.isValid()) << "GB18030 codec not available";
    const QByteArray gb18030 = toGb18030.encode(text);
    ASSERT_FALSE(toGb18030.hasError());
    // Only a file that is not valid UTF-8 shows the fallback at work.
    QStringDecoder utf8Check(QStringDecoder::Utf8);
    const QString asUtf8 = utf8Check.decode(gb18030);
    ASSERT_TRUE(utf8Check.hasError());

    QTemporaryDir dir;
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

TEST(LanguageFileRead, MissingFileLeavesTablesUntouched)
{
    QTemporaryDir dir;
    LanguageTables tables = oldTables();
    EXPECT_EQ(LanguageFile::read(dir.filePath(QStringLiteral("Language_None.ini")), tables),
              Result::notOpened);
    EXPECT_EQ(tables.text(S::General, 0), old);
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

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageFile, ::testing::Values("English", "Chinese"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace kz
