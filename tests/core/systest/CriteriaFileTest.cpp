/*
 * Checks the 256-byte criteria block: its layout, its check byte, how CriteriaFile::read falls
 * back to the defaults and readStrict says why, and how write saves a block. encode puts the 15
 * positions in the first bytes, fills the rest from a filler callback and sets the check byte at
 * checkByteIndex. The readers take a block only when it is complete, its check byte matches and
 * every position lies within the 31-entry lists. The fixture encodes one saved choice with a fixed
 * filler, so each test can change single bytes and see whether the block still reads back.
 */
#include "systest/CriteriaFile.h"

#include "TestFiles.h"
#include "UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kz {
namespace {

using Positions = CriteriaFile::Positions;
using test::readFile;
using test::writeFile;

// Positions that differ from the defaults, so a fall back to the defaults cannot pass as a round
// trip. The last one, 30, is the highest position the lists allow.
constexpr Positions saved{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 30};

// A repeatable filler, unlike the one write uses, which differs from save to save. Index 15 gives
// 116, and index 255 gives 1796, which wraps to 4.
std::uint8_t fixedFiller(int index)
{
    return static_cast<std::uint8_t>(index * 7 + 11);
}

class CriteriaFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_NE(saved, CriteriaFile::defaults);
        block = CriteriaFile::encode(saved, fixedFiller);
    }

    // Writes the bytes to the fixture's file and reads them back through the lenient read, so any
    // rejection shows up as the defaults.
    Positions readBack(const QByteArray& bytes) const
    {
        EXPECT_TRUE(writeFile(file, bytes));
        return CriteriaFile::read(file);
    }

    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir exists before its path is taken here.
    QString file = dir.filePath(QStringLiteral("Initial.ini"));
    QByteArray block;
};

TEST_F(CriteriaFileTest, SavedBlockRoundTrips)
{
    // The first criteriaCount bytes are the positions as given. Filler fills the rest, both before
    // and after the check byte.
    ASSERT_EQ(block.size(), 256);
    for (int i = 0; i < CriteriaFile::criteriaCount; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(block[i]), saved[i]) << "byte " << i;
    EXPECT_EQ(static_cast<std::uint8_t>(block[15]), fixedFiller(15));
    EXPECT_EQ(static_cast<std::uint8_t>(block[255]), fixedFiller(255));
    EXPECT_EQ(readBack(block), saved);
}

TEST_F(CriteriaFileTest, CheckByteOfKnownBlock)
{
    // Defaults XOR to 15 and the filler is zero, so the check byte is 255 XOR 15.
    const QByteArray zeroFilled =
        CriteriaFile::encode(CriteriaFile::defaults, [](int) -> std::uint8_t { return 0; });
    EXPECT_EQ(static_cast<std::uint8_t>(zeroFilled[136]), 240);
    // Filler behind the check byte does not enter it.
    const QByteArray lateFiller = CriteriaFile::encode(
        CriteriaFile::defaults, [](int i) -> std::uint8_t { return i > 136 ? 0xA5 : 0; });
    EXPECT_EQ(static_cast<std::uint8_t>(lateFiller[136]), 240);
}

TEST_F(CriteriaFileTest, AnyChangedByteUpToTheCheckByteGivesDefaults)
{
    // Every byte from the first position through the check byte itself is flipped in the low bit,
    // the high bit and all bits, and each change must be caught.
    for (int i = 0; i <= CriteriaFile::checkByteIndex; ++i) {
        for (const char change : {'\x01', '\x80', '\xFF'}) {
            QByteArray edited = block;
            edited[i] = static_cast<char>(edited[i] ^ change);
            EXPECT_EQ(readBack(edited), CriteriaFile::defaults)
                << "byte " << i << " xor " << int(static_cast<unsigned char>(change));
        }
    }
}

TEST_F(CriteriaFileTest, ChangedFillerAboveTheCheckByteIsAccepted)
{
    // Bytes after the check byte are not covered, so changing them still yields the saved
    // positions.
    for (int i = CriteriaFile::checkByteIndex + 1; i < CriteriaFile::blockSize; ++i) {
        QByteArray edited = block;
        edited[i] = static_cast<char>(edited[i] ^ 0x5A);
        EXPECT_EQ(readBack(edited), saved) << "byte " << i;
    }
}

TEST_F(CriteriaFileTest, PositionBeyondTheListsGivesDefaultsEvenWithARightCheckByte)
{
    for (int k = 0; k < CriteriaFile::criteriaCount; ++k) {
        for (const std::uint8_t position : {30, 31, 255}) {
            Positions edited = saved;
            edited[k] = position;
            // 30 is the last valid position and must round-trip. 31 and 255 lie beyond the lists
            // and are rejected, even though encode gave them a matching check byte.
            const Positions expected = position <= 30 ? edited : CriteriaFile::defaults;
            EXPECT_EQ(readBack(CriteriaFile::encode(edited, fixedFiller)), expected)
                << "criterion " << k << " at " << int(position);
        }
    }
}

TEST_F(CriteriaFileTest, MissingShortOrUnreadableFileGivesDefaults)
{
    EXPECT_EQ(CriteriaFile::read(file), CriteriaFile::defaults); // not written yet
    EXPECT_EQ(readBack(QByteArray()), CriteriaFile::defaults);
    // The check byte is there and right, only the filler at the end is missing.
    EXPECT_EQ(readBack(block.first(255)), CriteriaFile::defaults);
    // A block cut to 137 bytes still ends at its check byte, yet anything shorter than 256 bytes
    // is rejected.
    EXPECT_EQ(readBack(block.first(137)), CriteriaFile::defaults);

    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    // A folder in place of the file.
    EXPECT_EQ(CriteriaFile::read(folder), CriteriaFile::defaults);
}

// Where read() falls back to the defaults, the strict read refuses and says which file and why.
TEST_F(CriteriaFileTest, StrictReadRefusesWithTheFileAndTheReason)
{
    // Bytes after the block are ignored by the strict read, too.
    ASSERT_TRUE(writeFile(file, block + QByteArray(40, '\x7F')));
    QString error;
    EXPECT_EQ(CriteriaFile::readStrict(file, &error), saved);
    EXPECT_TRUE(error.isEmpty());

    QByteArray wrongCheck = block;
    wrongCheck[CriteriaFile::checkByteIndex] =
        static_cast<char>(wrongCheck[CriteriaFile::checkByteIndex] ^ 1);
    Positions beyond = saved;
    beyond[4] = CriteriaFile::listLength;
    const struct {
        const char* name;
        std::optional<QByteArray> bytes; // none: no file at all
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "No such file"},
        {"short", block.first(255), "255 bytes"},
        {"check byte", wrongCheck, "check byte"},
        {"beyond the list", CriteriaFile::encode(beyond, fixedFiller),
         "criterion 4 is at list position 31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed each round so that the missing case really has no file.
        QFile::remove(file);
        if (c.bytes) {
            ASSERT_TRUE(writeFile(file, *c.bytes));
        }
        EXPECT_EQ(CriteriaFile::readStrict(file, &error), std::nullopt);
        EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // For every refused file the lenient read must give the defaults.
        EXPECT_EQ(CriteriaFile::read(file), CriteriaFile::defaults);
    }

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    EXPECT_EQ(CriteriaFile::readStrict(dir.filePath(QStringLiteral("folder.ini")), &error),
              std::nullopt);
    EXPECT_TRUE(error.contains(QLatin1String("folder"))) << error.toStdString();
}

TEST_F(CriteriaFileTest, LongerFileUsesItsFirst256Bytes)
{
    // The 300 extra bytes are ignored.
    EXPECT_EQ(readBack(block + QByteArray(300, '\x7F')), saved);

    // A valid block behind a rejected one does not count.
    QByteArray rejected = block;
    rejected[0] = static_cast<char>(rejected[0] ^ 1);
    // Only the first 256 bytes are looked at, so a good second block does not rescue a bad first
    // one.
    EXPECT_EQ(readBack(rejected + block), CriteriaFile::defaults);
}

TEST_F(CriteriaFileTest, ShortBlocksAreRejectedWithoutReadingPastThem)
{
    EXPECT_EQ(CriteriaFile::decode(QByteArray()), std::nullopt);
    EXPECT_EQ(CriteriaFile::decode(block.first(100)), std::nullopt);
    // checkByte needs no data to return 255, the value that CheckByteOfKnownBlock XORs 15 into to
    // get 240.
    EXPECT_EQ(CriteriaFile::checkByte(QByteArray()), 255);
}

TEST_F(CriteriaFileTest, WrittenFileReadsBack)
{
    // Over a longer file, too: nothing of the old one may stay behind the block.
    ASSERT_TRUE(writeFile(file, QByteArray(600, '\x7F')));
    QString error;
    ASSERT_TRUE(CriteriaFile::write(file, saved, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    // Exactly blockSize bytes remain, so the 600-byte file was cut.
    EXPECT_EQ(readFile(file).size(), 256);
    EXPECT_EQ(CriteriaFile::read(file), saved);
}

TEST_F(CriteriaFileTest, TwoSavesOfOneChoiceDifferInFillerAndBothReadBack)
{
    ASSERT_TRUE(CriteriaFile::write(file, saved));
    const QByteArray first = readFile(file);
    EXPECT_EQ(CriteriaFile::read(file), saved);
    ASSERT_TRUE(CriteriaFile::write(file, saved));
    const QByteArray second = readFile(file);
    EXPECT_EQ(CriteriaFile::read(file), saved);

    // The 15 position bytes match, the rest differs between the two saves, and both saves read
    // back.
    EXPECT_EQ(first.first(15), second.first(15));
    EXPECT_NE(first.sliced(15), second.sliced(15));
}

// Where the settings folder is read-only but Initial.ini is not, the criteria are saved in place.
TEST_F(CriteriaFileTest, ReadOnlyFolderWithWritableFileIsSavedInPlace)
{
    // The file starts as a valid default block, so a failed save would read back as the defaults,
    // not as saved.
    ASSERT_TRUE(writeFile(file, CriteriaFile::encode(CriteriaFile::defaults, fixedFiller)));
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                     QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Other users may write the file, so the unprivileged user can change it while the folder,
    // with read and search rights only, refuses new files.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther));
    const QFileDevice::Permissions open = QFile::permissions(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all));

    bool reachable = false;
    bool folderBinds = false;
    bool written = false;
    QString error;
    {
        const test::UnprivilegedUser user;
        reachable = QFile(file).open(QIODevice::ReadOnly);
        folderBinds = !QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        if (reachable && folderBinds)
            written = CriteriaFile::write(file, saved, &error);
    }
    // Restored before any skip so the temporary folder can be deleted.
    QFile::setPermissions(dir.path(), open);
    if (!reachable)
        GTEST_SKIP() << "the test folder is out of reach for an unprivileged user";
    if (!folderBinds)
        GTEST_SKIP() << "a read-only folder does not stop this user";

    EXPECT_TRUE(written) << error.toStdString();
    EXPECT_EQ(CriteriaFile::read(file), saved);
    // Saving in place still leaves exactly one block.
    EXPECT_EQ(readFile(file).size(), CriteriaFile::blockSize);
}

// A save that cannot be made says where and why, and leaves the file as it was.
class CriteriaFileWriteFailure : public CriteriaFileTest {
protected:
    // A refused save must put the native form of the path and a reason in the message, leave the
    // file's bytes as they were, and fail the same way when no error text is asked for.
    void expectRefused(const QString& target, const Positions& positions)
    {
        SCOPED_TRACE(target.toStdString());
        const QByteArray before = readFile(target);
        QString error;
        EXPECT_FALSE(CriteriaFile::write(target, positions, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(target))) << error.toStdString();
        EXPECT_FALSE(error.endsWith(QStringLiteral(": "))) << "no reason given";
        EXPECT_EQ(readFile(target), before);
        EXPECT_FALSE(CriteriaFile::write(target, positions)) << "without an error sink";
    }
};

TEST_F(CriteriaFileWriteFailure, MissingFolderOrAFolderInThePlaceOfTheFile)
{
    expectRefused(dir.filePath(QStringLiteral("missing/Initial.ini")), saved);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Initial.ini")));
    // A folder standing where the file belongs cannot be replaced by a file.
    expectRefused(file, saved);
}

TEST_F(CriteriaFileWriteFailure, WriteProtectedFile)
{
    ASSERT_TRUE(writeFile(file, block));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    expectRefused(file, CriteriaFile::defaults);
    // The protected file keeps the saved block, not the defaults the refused save carried.
    EXPECT_EQ(CriteriaFile::read(file), saved);
}

TEST_F(CriteriaFileWriteFailure, PositionBeyondTheLists)
{
    ASSERT_TRUE(writeFile(file, block));
    // Positions past the lists are refused, and the file keeps the saved block.
    for (const std::uint8_t position : {31, 255}) {
        Positions beyond = saved;
        beyond[14] = position;
        expectRefused(file, beyond);
    }
    EXPECT_EQ(CriteriaFile::read(file), saved);
}

} // namespace
} // namespace kz
