/*
 * Checks how ProgramFolder::choose picks the folder that holds the program's files and reports
 * which source it took, and how ProgramFolder::isWritableFolder judges a real path. choose gets
 * three candidates: a home setting, the executable's folder and a per-user data folder. The choice
 * cases are rows of one table run through a single parameterized test. That test replaces the
 * writability probe with a lambda, so no real folder is touched, and the lambda records every path
 * it is asked about. The last test builds real paths in a temporary folder.
 */
#include "settings/ProgramFolder.h"

#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

using Source = ProgramFolder::Source;

// One row of the choice table: the three inputs to choose, the answer the writability stub gives
// for any path, and the folder and source expected back. An empty string reaches choose as an
// empty QString.
struct ChoiceCase {
    const char* name;
    const char* home;
    const char* executableFolder;
    const char* userDataFolder;
    bool executableWritable;
    const char* expectedFolder;
    Source expectedSource;
};

// Lets gtest name a case by its name field in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

// A set home wins whatever the stub answers. /usr/bin and /usr/local/bin/ are passed over even
// when the stub says writable, with or without a trailing slash. A read-only executable folder
// gives way to the data folder unless that one is empty.
const ChoiceCase choiceCases[] = {
    {"HomeWinsOverAWritableFolder", "/srv/kz", "/opt/kz", "/home/u/.local/share/kz", true,
     "/srv/kz", Source::home},
    {"HomeWinsOverAnInstalledProgram", "/srv/kz", "/usr/bin", "/home/u/.local/share/kz", false,
     "/srv/kz", Source::home},
    {"UnpackedProgramKeepsItsFilesBesideItself", "", "/home/u/kzenta", "/home/u/.local/share/kz",
     true, "/home/u/kzenta", Source::executable},
    {"ReadOnlyFolderSendsFilesToTheUsersDataFolder", "", "/opt/kzenta", "/home/u/.local/share/kz",
     false, "/home/u/.local/share/kz", Source::userData},
    {"SystemProgramFolderIsNeverUsedEvenWhenRootMayWrite", "", "/usr/bin", "/root/.local/share/kz",
     true, "/root/.local/share/kz", Source::userData},
    {"SystemProgramFolderWithTrailingSlash", "", "/usr/local/bin/", "/root/.local/share/kz", true,
     "/root/.local/share/kz", Source::userData},
    {"WithoutDataFolderTheProgramFolderStays", "", "/opt/kzenta", "", false, "/opt/kzenta",
     Source::executable},
};

class ProgramFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ProgramFolderChoice, PicksTheFolderAndSaysWhy)
{
    const ChoiceCase& c = GetParam();
    QStringList asked;
    // The stub gives the same answer for every path and logs each one, so the loop below can show
    // that choose probes no folder but the executable's.
    const auto writable = [&](const QString& folder) {
        asked << folder;
        return c.executableWritable;
    };
    const ProgramFolder::Choice choice =
        ProgramFolder::choose({QString::fromUtf8(c.home), QString::fromUtf8(c.executableFolder),
                               QString::fromUtf8(c.userDataFolder)},
                              writable);
    EXPECT_EQ(choice.folder, QString::fromUtf8(c.expectedFolder));
    EXPECT_EQ(choice.source, c.expectedSource);
    for (const QString& folder : asked)
        EXPECT_EQ(folder, QString::fromUtf8(c.executableFolder)) << "only its own folder is tried";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolderChoice, ::testing::ValuesIn(choiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A relative home is resolved against the current working folder. No probe is passed here, and the
// empty third field is an unset data folder.
TEST(ProgramFolderTest, RelativeHomeBecomesAbsolute)
{
    const ProgramFolder::Choice choice =
        ProgramFolder::choose({QStringLiteral("kz-home"), QStringLiteral("/opt/kz"), {}});
    EXPECT_EQ(choice.folder, QDir::current().absoluteFilePath(QStringLiteral("kz-home")));
}

// Root may write anywhere, so the real check is shown unwritable with a path no one can create
// files in: one that runs through a plain file.
TEST(ProgramFolderTest, WritableCheckNeedsAFolderThatTakesFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    EXPECT_TRUE(ProgramFolder::isWritableFolder(dir.path()));
    // A plain file exists and is writable, but it is no folder, so it is refused.
    EXPECT_FALSE(ProgramFolder::isWritableFolder(plain.fileName()));
    EXPECT_FALSE(ProgramFolder::isWritableFolder(dir.filePath(QStringLiteral("plain/below"))));
    EXPECT_FALSE(ProgramFolder::isWritableFolder(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
} // namespace kz
