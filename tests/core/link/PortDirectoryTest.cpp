/*
 * Tests PortDirectory, which maps a port number from 1 to 16 to a device. With comNames it yields
 * "COMn"; with deviceList it sorts the given device list, drops duplicates and takes the nth
 * entry. A line in Initial/Ports.ini under the home directory can pin a number to a path instead.
 * Each LookupCase builds a temporary home, writes Ports.ini if it has one, and checks the path,
 * the pinned flag and the error. Further tests cover status tips, a file edited after the
 * directory was built, and the 64 KiB read limit.
 */
#include "link/PortDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kz {
namespace {

// One lookup row. systemDevices is the device list handed to the directory, and expectedPinned is
// set only where the path comes from Ports.ini.
struct LookupCase {
    const char* name;
    PortDirectory::Naming naming;
    QStringList systemDevices;
    const char* portsIni; // nullptr: no Ports.ini at all
    int number;
    QString expectedPath;  // empty: no device
    QString expectedError; // checked when no device
    bool expectedPinned = false;
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

// Given out of order: sorted, it reads ttyACM0, ttyUSB0, ttyUSB1, so number 1 is ttyACM0 and
// number 3 is ttyUSB1.
const QStringList threeUsb{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB0"),
                           QStringLiteral("/dev/ttyACM0")};

// Numbers outside 1..16 get the error with the range added, while a number past the end of the
// list gets the error alone. Names sort with digit runs compared as numbers, so with ttyS1, ttyS2
// and ttyS10, number 3 is ttyS10. A pin does not shift the list: with 1 pinned, number 2 is still
// ttyUSB0. Comment and blank lines, CRLF endings and spaces around key and value are tolerated,
// and the later of two lines wins. Malformed lines are skipped, and a file of non-text bytes
// leaves the list in charge.
const LookupCase lookupCases[] = {
    {"WindowsUsesComNames", PortDirectory::Naming::comNames, {}, nullptr, 7, "COM7", {}},
    {"WindowsIgnoresPortsIni",
     PortDirectory::Naming::comNames,
     {},
     "7=/dev/ttyUSB0\n",
     7,
     "COM7",
     {}},
    {"ListSortedByName",
     PortDirectory::Naming::deviceList,
     threeUsb,
     nullptr,
     1,
     "/dev/ttyACM0",
     {}},
    {"ListThird", PortDirectory::Naming::deviceList, threeUsb, nullptr, 3, "/dev/ttyUSB1", {}},
    {"DigitsSortByValue",
     PortDirectory::Naming::deviceList,
     {"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS1"},
     nullptr,
     3,
     "/dev/ttyS10",
     {}},
    {"DuplicatesCountOnce",
     PortDirectory::Naming::deviceList,
     {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB1"},
     nullptr,
     2,
     "/dev/ttyUSB1",
     {}},
    {"BeyondTheList",
     PortDirectory::Naming::deviceList,
     threeUsb,
     nullptr,
     7,
     {},
     "COM7: no such serial port"},
    {"EmptyList",
     PortDirectory::Naming::deviceList,
     {},
     nullptr,
     1,
     {},
     "COM1: no such serial port"},
    {"Zero",
     PortDirectory::Naming::deviceList,
     threeUsb,
     nullptr,
     0,
     {},
     "COM0: no such serial port (port numbers run from 1 to 16)"},
    {"Seventeen",
     PortDirectory::Naming::comNames,
     {},
     nullptr,
     17,
     {},
     "COM17: no such serial port (port numbers run from 1 to 16)"},
    {"PinnedWins",
     PortDirectory::Naming::deviceList,
     threeUsb,
     "1=/dev/pts/5\n",
     1,
     "/dev/pts/5",
     {},
     true},
    {"PinDoesNotShiftTheList",
     PortDirectory::Naming::deviceList,
     threeUsb,
     "1=/dev/pts/5\n",
     2,
     "/dev/ttyUSB0",
     {}},
    {"PinBeyondTheList",
     PortDirectory::Naming::deviceList,
     {},
     "16=/dev/ttyUSB9\n",
     16,
     "/dev/ttyUSB9",
     {},
     true},
    {"CommentsBlanksAndCrLf",
     PortDirectory::Naming::deviceList,
     {},
     "\xEF\xBB\xBF; pins for the bench\r\n# second comment\r\n\r\n  3  =  /dev/my port  \r\n",
     3,
     "/dev/my port",
     {},
     true},
    {"LaterLineWins",
     PortDirectory::Naming::deviceList,
     {},
     "2=/dev/a\n2=/dev/b\n",
     2,
     "/dev/b",
     {},
     true},
    {"NonsenseLinesSkipped",
     PortDirectory::Naming::deviceList,
     threeUsb,
     "x=/dev/a\n17=/dev/b\n0=/dev/c\n=/dev/d\n1\n1=\n[Ports]\n",
     1,
     "/dev/ttyACM0",
     {}},
    {"BinaryFileFallsBackToList",
     PortDirectory::Naming::deviceList,
     threeUsb,
     "\x01\x02\xff\xfe=\x80\n",
     2,
     "/dev/ttyUSB0",
     {}},
};

class PortDirectoryLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    // A fresh temporary home for each case, removed when the test ends.
    QTemporaryDir home;
};

TEST_P(PortDirectoryLookup, FindsTheDevice)
{
    const LookupCase& c = GetParam();
    ASSERT_TRUE(home.isValid());
    // The file goes to Initial/Ports.ini under the home. The QFile is closed when it leaves this
    // block, before the directory is built.
    if (c.portsIni) {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Initial")));
        QFile file(home.filePath(QStringLiteral("Initial/Ports.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.portsIni);
    }
    const PortDirectory directory(home.path(), c.systemDevices, c.naming);
    const PortDirectory::Device device = directory.device(c.number);

    EXPECT_EQ(device.path.toStdString(), c.expectedPath.toStdString());
    // A device is valid exactly when it has a path.
    EXPECT_EQ(device.isValid(), !c.expectedPath.isEmpty());
    EXPECT_EQ(device.pinned, c.expectedPinned);
    // The error text is checked only when there is no device; a found device must carry none.
    if (c.expectedPath.isEmpty())
        EXPECT_EQ(device.error.toStdString(), c.expectedError.toStdString());
    else
        EXPECT_TRUE(device.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PortDirectoryLookup, ::testing::ValuesIn(lookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortDirectory, StatusTipNamesTheDeviceOrWhyThereIsNone)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Initial")));
    QFile file(home.filePath(QStringLiteral("Initial/Ports.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2=/dev/pts/7\n");
    // Closing flushes the line to disk before any lookup.
    file.close();

    const PortDirectory directory(home.path(), {QStringLiteral("/dev/ttyUSB0")},
                                  PortDirectory::Naming::deviceList);
    // A listed device shows its path, a pinned one adds "(Ports.ini)", and a missing one shows the
    // lookup error.
    EXPECT_EQ(directory.statusTip(1).toStdString(), "COM1: /dev/ttyUSB0");
    EXPECT_EQ(directory.statusTip(2).toStdString(), "COM2: /dev/pts/7 (Ports.ini)");
    EXPECT_EQ(directory.statusTip(3).toStdString(), "COM3: no such serial port");
}

TEST(PortDirectory, EditedPortsIniTakesEffectWithoutANewDirectory)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Initial")));
    // The directory exists before Ports.ini does, and number 1 finds nothing.
    const PortDirectory directory(home.path(), {}, PortDirectory::Naming::deviceList);
    EXPECT_FALSE(directory.device(1).isValid());

    QFile file(directory.portsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1=/dev/pts/3\n");
    file.close();
    // The same directory object sees a file written after it was built.
    EXPECT_EQ(directory.device(1).path.toStdString(), "/dev/pts/3");
}

TEST(PortDirectory, OnlyTheFirst64KiBOfPortsIniAreRead)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Initial")));
    const PortDirectory directory(home.path(), {}, PortDirectory::Naming::deviceList);
    QByteArray text = "1=/dev/pts/1\n";
    // Padding stops at 65,533 bytes: 13 for the first line plus 6,552 comment lines of 10 bytes
    // each. That leaves only 3 bytes of the "2=" line within 64 KiB.
    while (text.size() < 64 * 1024 - 8)
        text += "; comment\n";
    // The limit cuts this line: "/dev/pts/2" might name another device than the one meant.
    text += "2=/dev/pts/22222\n3=/dev/pts/3\n";
    QFile file(directory.portsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
    file.close();

    EXPECT_EQ(directory.device(1).path.toStdString(), "/dev/pts/1");
    // The cut line is dropped rather than read as a shorter path, and the line past the limit is
    // not read either.
    EXPECT_FALSE(directory.device(2).isValid());
    EXPECT_FALSE(directory.device(3).isValid());
}

} // namespace
} // namespace kz
