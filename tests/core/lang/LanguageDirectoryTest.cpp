/*
 * Tests LanguageDirectory against a fresh temporary program folder in each test. It covers listing
 * Language_*.ini names with a count limit and a found flag, moving stray language files out of the
 * program folder without replacing anything, installing bundled files only into a folder with no
 * language file, and reading a listed file whose name differs in letter case. The fixture builds
 * AppFolders from the temporary path and creates the language folder before every test, so each
 * put writes into a folder that exists.
 */
#include "lang/LanguageDirectory.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageTables.h"
#include "settings/AppFolders.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kz {
namespace {

using test::writeFile;

class LanguageDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folders = AppFolders::fromProgramFolder(dir.path());
        ASSERT_TRUE(folders.createLanguageFolder());
    }

    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed write marks the
    // test failed but the test body keeps running.
    void put(const QString& folder, const QString& name, const QByteArray& content = "x")
    {
        ASSERT_TRUE(writeFile(folder + name, content)) << name.toStdString();
    }

    // A missing file yields a marker rather than empty content, so a failed expectation shows that
    // the file is absent, not that it is empty.
    static QByteArray contentOf(const QString& path)
    {
        return QFile::exists(path) ? test::readFile(path) : QByteArray("<missing>");
    }

    // Declared before folders, whose paths all point inside this directory; the directory and
    // everything in it go away when the fixture is destroyed.
    QTemporaryDir dir;
    AppFolders folders;
};

TEST_F(LanguageDirectoryTest, SeventeenFilesListSixteenInNameOrder)
{
    // Created out of order and in mixed letter case; listed by name without regard to case.
    QStringList names;
    // Zero-padded to two digits, so name order matches number order: L01 to L15.
    for (int i = 1; i <= 15; ++i)
        names << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    names << QStringLiteral("deutsch") << QStringLiteral("Zulu");
    // A fixed seed shuffles the creation order the same way on every run, so the listing order
    // cannot come from creation order.
    std::mt19937 shuffle(17);
    QStringList created = names;
    std::shuffle(created.begin(), created.end(), shuffle);
    for (const QString& name : created)
        put(folders.languageFolder,
            (name == "deutsch" ? "language_" : "Language_") + name + ".ini");

    // The list is sorted without regard to case, so "deutsch" comes before the L names. The
    // listing stops at sixteen names, which drops "Zulu", the last one in name order.
    QStringList expected{"deutsch"};
    for (int i = 1; i <= 15; ++i)
        expected << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));

    const auto listing = LanguageDirectory::list(folders.languageFolder, QStringLiteral("Zulu"));
    EXPECT_EQ(listing.names, expected);
    EXPECT_FALSE(listing.languageFound) << "the 17th language is not listed, so not found";
}

// The stored name must match a listed name with the same letter case and no extra blanks. The
// listing itself does not depend on the stored name.
TEST_F(LanguageDirectoryTest, LanguageFoundOnlyForTheExactName)
{
    put(folders.languageFolder, "Language_English.ini");
    put(folders.languageFolder, "Language_Chinese.ini");
    const struct {
        const char* stored;
        bool found;
    } cases[] = {{"English", true},   {"Chinese", true}, {"english", false}, {"ENGLISH", false},
                 {"English ", false}, {"", false},       {"Deutsch", false}};
    for (const auto& c : cases) {
        const auto listing =
            LanguageDirectory::list(folders.languageFolder, QString::fromLatin1(c.stored));
        EXPECT_EQ(listing.languageFound, c.found) << '"' << c.stored << '"';
        EXPECT_EQ(listing.names, QStringList({"Chinese", "English"}));
    }
}

TEST_F(LanguageDirectoryTest, OnlyLanguageFileNamesCount)
{
    // The rejected names have the wrong extension, the wrong or a missing prefix, nothing between
    // the prefix and ".ini", extra text after ".ini", or a character before the prefix.
    const char* ignored[] = {
        "Language_English.txt", "Lang_English.ini",         "English.ini",          "Language_.ini",
        "LanguageEnglish.ini",  "Language_English.ini.bak", "xLanguage_English.ini"};
    for (const char* name : ignored)
        put(folders.languageFolder, QString::fromLatin1(name));
    // A folder whose name fits the pattern must not be listed either.
    ASSERT_TRUE(QDir(folders.languageFolder).mkdir(QStringLiteral("Language_Folder.ini")));
    put(folders.languageFolder, "LANGUAGE_Upper.INI");
    put(folders.languageFolder, "language_lower.ini");

    const auto listing = LanguageDirectory::list(folders.languageFolder, QString());
    // Prefix and extension match in any letter case. The names keep their own case, and "lower"
    // sorts before "Upper" because case is ignored.
    EXPECT_EQ(listing.names, QStringList({"lower", "Upper"}));

    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(LanguageDirectory::list(dir.filePath("none"), "English").names.isEmpty());
}

TEST_F(LanguageDirectoryTest, RelocationMovesStrayFilesButNeverReplaces)
{
    put(folders.programFolder, "Language_Deutsch.ini", "stray deutsch");
    put(folders.programFolder, "Language_English.ini", "stray english");
    put(folders.programFolder, "language_chinese.ini", "stray chinese");
    put(folders.programFolder, "Notes.ini", "notes");
    put(folders.languageFolder, "Language_English.ini", "kept english");
    put(folders.languageFolder, "Language_Chinese.ini", "kept chinese");

    LanguageDirectory::relocateStrayFiles(folders.programFolder, folders.languageFolder);

    // Deutsch had no file in the language folder, so it was moved and its source is gone.
    EXPECT_EQ(contentOf(folders.languageFolder + "Language_Deutsch.ini"), "stray deutsch");
    EXPECT_FALSE(QFile::exists(folders.programFolder + "Language_Deutsch.ini"));

    // A same-named file already in the language folder wins, and the stray copy stays where it
    // was, unchanged.
    EXPECT_EQ(contentOf(folders.languageFolder + "Language_English.ini"), "kept english");
    EXPECT_EQ(contentOf(folders.programFolder + "Language_English.ini"), "stray english");

    // The same name in other letter case is the same file where these folders come from.
    EXPECT_EQ(contentOf(folders.programFolder + "language_chinese.ini"), "stray chinese");
    EXPECT_FALSE(QFile::exists(folders.languageFolder + "language_chinese.ini"));

    // Only language file names are moved; other .ini files stay in the program folder.
    EXPECT_EQ(contentOf(folders.programFolder + "Notes.ini"), "notes");
    EXPECT_FALSE(QFile::exists(folders.languageFolder + "Notes.ini"));

    // The moved file is now listed together with the ones that were already there.
    EXPECT_EQ(LanguageDirectory::list(folders.languageFolder, "Deutsch").names,
              QStringList({"Chinese", "Deutsch", "English"}));
}

TEST_F(LanguageDirectoryTest, InstallBundledOnlyIntoAFolderWithoutLanguageFiles)
{
    const QString shipped = dir.filePath(QStringLiteral("shipped/"));
    ASSERT_TRUE(QDir().mkpath(shipped));
    put(shipped, "Language_English.ini", "english");
    put(shipped, "Language_Chinese.ini", "chinese");
    put(shipped, "readme.txt", "readme");
    // Files out of the program's resources are read-only.
    for (const char* name : {"Language_English.ini", "Language_Chinese.ini"})
        ASSERT_TRUE(
            QFile::setPermissions(shipped + name, QFileDevice::ReadOwner | QFileDevice::ReadUser));

    put(folders.languageFolder, "Notes.txt"); // not a language file: the folder counts as empty
    // The result is the number of files copied: two language files, with readme.txt left out.
    EXPECT_EQ(LanguageDirectory::installBundled(shipped, folders.languageFolder), 2);
    EXPECT_EQ(LanguageDirectory::list(folders.languageFolder, {}).names,
              QStringList({"Chinese", "English"}));
    EXPECT_FALSE(QFile::exists(folders.languageFolder + "readme.txt"));
    for (const char* name : {"Language_English.ini", "Language_Chinese.ini"}) {
        const QString copy = folders.languageFolder + name;
        // The copies must be writable even though their sources were made read-only, so that they
        // can be edited or replaced later.
        EXPECT_TRUE(QFile::permissions(copy) & QFileDevice::WriteOwner) << name;
    }
    EXPECT_EQ(contentOf(folders.languageFolder + "Language_English.ini"), "english");

    // Second start, or an engineer who removed a language on purpose: nothing comes back.
    ASSERT_TRUE(QFile::remove(folders.languageFolder + "Language_Chinese.ini"));
    ASSERT_TRUE(writeFile(folders.languageFolder + "Language_English.ini", "edited"));
    // The folder still holds a language file (the edited English one), so nothing is copied:
    // neither the removed Chinese file nor a fresh English one over the edit.
    EXPECT_EQ(LanguageDirectory::installBundled(shipped, folders.languageFolder), 0);
    EXPECT_FALSE(QFile::exists(folders.languageFolder + "Language_Chinese.ini"));
    EXPECT_EQ(contentOf(folders.languageFolder + "Language_English.ini"), "edited");
}

// The file is written with an upper-case prefix and extension. It is then read through the path
// that folders.languageFile builds from the listed name "Deutsch", so that lookup must still reach
// it.
TEST_F(LanguageDirectoryTest, ListedFileWithOtherLetterCaseIsRead)
{
    put(folders.languageFolder, "LANGUAGE_Deutsch.INI",
        "[GENERAL]\nProgram=KZENTA_Installation_Assistant\nAuthor=OskelAir Service Tools\n"
        "[FORM_MAIN]\nCaption=Hauptfenster\n");
    ASSERT_EQ(LanguageDirectory::list(folders.languageFolder, {}).names, QStringList{"Deutsch"});
    LanguageTables tables;
    EXPECT_EQ(LanguageFile::read(folders.languageFile(QStringLiteral("Deutsch")), tables),
              LanguageFile::Result::complete);
    EXPECT_EQ(tables.text(LanguageSection::FormMain, 0), QStringLiteral("Hauptfenster"));
}

} // namespace
} // namespace kz
