/*
 * Checks PortOpenMessage::text, which turns a port label and a SerialPort::OpenError into a
 * message naming the port, the cause and what to do. A permission failure names the owning group
 * when one is given and otherwise sends the user to the administrator. A missing or busy device
 * adds the system's reason in parentheses when there is one. Any other failure gives the reason as
 * is, or a generic sentence when it is empty. Every expected message begins with the port label.
 */
#include "link/PortOpenMessage.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kz {
namespace {

using Failure = SerialPort::OpenFailure;

// error holds the failure kind, the system's reason and, in the permission cases, the group that
// owns the device; an empty reason or group is treated as absent.
struct MessageCase {
    const char* name;
    const char* port;
    SerialPort::OpenError error;
    const char* expected;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

const MessageCase messageCases[] = {
    {"PermissionWithNoGroupToJoinAsksTheAdministrator",
     "COM1 (/dev/ttyUSB0)",
     {Failure::permissionDenied, "Permission denied", {}},
     "COM1 (/dev/ttyUSB0): permission denied. Nobody but root may open this device; the "
     "administrator must change its permissions."},
    {"PermissionNamesTheDevicesOwnGroup",
     "COM2 (/dev/ttyACM0)",
     {Failure::permissionDenied, "Permission denied", "uucp"},
     "COM2 (/dev/ttyACM0): permission denied. Add your user to the group that owns the device "
     "(uucp) and log in again."},
    {"MissingDeviceKeepsTheSystemsReason",
     "COM1 (/dev/ttyUSB0)",
     {Failure::notFound, "No such file or directory", {}},
     "COM1 (/dev/ttyUSB0): there is no such device (No such file or directory). Plug the adapter "
     "in or pick another port, then press Start again."},
    {"NumberWithoutDeviceHasNoReasonToAdd",
     "COM3",
     {Failure::notFound, {}, {}},
     "COM3: there is no such device. Plug the adapter in or pick another port, then press Start "
     "again."},
    {"BusyPortSaysAnotherProgramHasIt",
     "COM1 (/dev/ttyS0)",
     {Failure::busy, "Device or resource busy", {}},
     "COM1 (/dev/ttyS0): the port is in use by another program (Device or resource busy). Close "
     "that program or pick another port, then press Start again."},
    {"OtherFaultIsTheSystemsReasonAsGiven",
     "COM1 (/tmp/capture)",
     {Failure::other, "Inappropriate ioctl for device", {}},
     "COM1 (/tmp/capture): Inappropriate ioctl for device"},
    {"OtherFaultWithoutReasonStillSaysWhichPort",
     "COM4",
     {Failure::other, {}, {}},
     "COM4: the port cannot be opened"},
};

class PortOpenMessageTable : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PortOpenMessageTable, NamesThePortTheCauseAndTheCure)
{
    const MessageCase& c = GetParam();
    // Both the label and the expected text go through fromUtf8, so two QStrings are compared.
    EXPECT_EQ(PortOpenMessage::text(QString::fromUtf8(c.port), c.error),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PortOpenMessageTable, ::testing::ValuesIn(messageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kz
