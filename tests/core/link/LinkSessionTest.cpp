/*
 * Tests LinkSession, which opens a serial port, passes the bytes it receives to a FrameReceiver,
 * keeps a single-shot watchdog running while bytes arrive and reports what happens through
 * signals. The fixture joins a FakeSerialPort and a real FrameReceiver to one session. It writes
 * both the session's signals and the receiver's completed frames into one log, so a test can see
 * which came first. startCleanly opens the port and then empties the log and the port's call
 * record, so a test sees only what follows. A parameterised suite covers choosing the port by menu
 * item and by list position.
 */
#include "link/LinkSession.h"
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "QStringPrinting.h"
#include "link/FrameReceiver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <ostream>
#include <string>

using namespace kz;
using kz::test::frameBytes;

namespace {

// One log for the session's signals and the frames the receiver completes, so that a test sees
// which came first.
class FrameLog : public FrameListener {
public:
    // Writes into the fixture's log, which must outlive this listener.
    explicit FrameLog(QStringList& log) : log(log) {}
    void frameCompleted(const CompletedFrame& f) override
    {
        // One line per completed frame, for example "frame 3 good".
        log << QStringLiteral("frame %1 %2").arg(f.type).arg(f.good ? "good" : "bad");
    }
    QStringList& log;
};

class LinkSessionTest : public ::testing::Test {
protected:
    LinkSessionTest()
    {
        // Set before any delivery, so every completed frame reaches the log.
        receiver.setListener(&frames);
        QObject::connect(&session, &LinkSession::started, [this] { log << "started"; });
        QObject::connect(&session, &LinkSession::paused, [this] { log << "paused"; });
        QObject::connect(&session, &LinkSession::portError,
                         [this](const QString& text) { log << "error " + text; });
        QObject::connect(&session, &LinkSession::portItemChanged, [this](int previous, int item) {
            log << QStringLiteral("item %1 -> %2").arg(previous).arg(item);
        });
        QObject::connect(&session, &LinkSession::bytesArrived, [this] { log << "bytes"; });
        QObject::connect(&session, &LinkSession::lineSilent, [this] { log << "silent"; });
        QObject::connect(&session, &LinkSession::connectionLost,
                         [this](const QString& text) { log << "lost " + text; });
    }

    void startCleanly()
    {
        ASSERT_TRUE(session.start());
        // Clearing after the start drops the "started" line and the setup calls, so each test's
        // expectations begin empty.
        log.clear();
        port.calls.clear();
    }

    // Members are built in the order they are declared. Port, receiver and log must exist before
    // frames takes the log by reference and session takes the port and receiver.
    FakeSerialPort port;
    FrameReceiver receiver;
    QStringList log;
    FrameLog frames{log};
    LinkSession session{port, receiver};
};

} // namespace

TEST_F(LinkSessionTest, StartSetsUpThePortInOrder)
{
    ASSERT_TRUE(session.start());
    // The input is cleared and 1200 baud, no parity, 8 data bits and 1 stop bit are set before the
    // port is opened.
    EXPECT_EQ(port.calls, QStringList({"clearInput", "setSettings 1200,n,8,1", "open"}));
    EXPECT_EQ(log, QStringList({"started"}));
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(session.watchdog().isActive()) << "only received bytes arm the watchdog";
}

TEST_F(LinkSessionTest, FailedOpenSignalsThePortAndTheSystemsReason)
{
    // With an open error set, start fails and the error signal carries the fake port's name
    // followed by the system's reason.
    port.openError = "Inappropriate ioctl for device";
    EXPECT_FALSE(session.start());
    EXPECT_EQ(log, QStringList({"error COM1 (fake): Inappropriate ioctl for device"}));
    EXPECT_FALSE(port.isOpen());

    // Another try, once the port is there, works as a first one.
    port.openError.clear();
    log.clear();
    EXPECT_TRUE(session.start());
    EXPECT_EQ(log, QStringList({"started"}));
}

TEST_F(LinkSessionTest, StartWhileOpenReopensAndLosesThePartialFrame)
{
    startCleanly();
    const QByteArray frame = frameBytes(1);
    // Only the first 20 bytes of a frame arrive before the restart.
    port.deliver(frame.left(20));
    ASSERT_TRUE(session.start());
    // A start on an open port closes it first, then repeats the full setup.
    EXPECT_EQ(port.calls, QStringList({"close", "clearInput", "setSettings 1200,n,8,1", "open"}));

    log.clear();
    // The frame's remaining bytes now arrive without their beginning, so the receiver completes
    // nothing from them.
    port.deliver(frame.mid(20));
    EXPECT_EQ(log, QStringList({"bytes"})) << "the rest of the frame completes nothing";
    port.deliver(frame);
    // A whole frame after that decodes as normal.
    EXPECT_EQ(log, QStringList({"bytes", "bytes", "frame 1 good"}));
}

TEST_F(LinkSessionTest, ReceivedBytesGoToTheReceiverAfterArmingTheWatchdog)
{
    startCleanly();
    port.deliver(frameBytes(0) + frameBytes(3));
    // One delivery emits "bytes" once, before either frame completes: the signal and the watchdog
    // come before the bytes reach the receiver.
    EXPECT_EQ(log, QStringList({"bytes", "frame 0 good", "frame 3 good"}));
    EXPECT_TRUE(session.watchdog().isActive());
    EXPECT_TRUE(session.watchdog().isSingleShot());
    EXPECT_EQ(session.watchdog().interval(), LinkSession::watchdogMs);

    // Every receive event arms it again, even after it ran out.
    session.watchdog().stop();
    // Even three bytes, far short of a frame, arm it again.
    port.deliver(frameBytes(0).left(3));
    EXPECT_TRUE(session.watchdog().isActive());

    // A receive event with nothing to read is no sign of life.
    session.watchdog().stop();
    log.clear();
    // Called directly with no bytes waiting at the port.
    session.receiveEvent();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(session.watchdog().isActive());
}

TEST_F(LinkSessionTest, WatchdogDropsThePartialFrameAndSaysTheLineIsSilent)
{
    startCleanly();
    port.deliver(frameBytes(0).left(10));
    // Of the 10 delivered bytes the receiver counts 8, so a partial frame is in progress.
    ASSERT_EQ(receiver.reception().recvCount, 8);

    log.clear();
    // The watchdog's timeout handler, called directly. It resets the receiver's state and count to
    // zero and emits lineSilent.
    session.Timer2_Timer();
    EXPECT_EQ(log, QStringList({"silent"}));
    EXPECT_EQ(receiver.reception().recvState, 0);
    EXPECT_EQ(receiver.reception().recvCount, 0);
    EXPECT_FALSE(session.watchdog().isActive());

    // After the reset, a whole frame is received normally.
    port.deliver(frameBytes(0));
    EXPECT_EQ(log, QStringList({"silent", "bytes", "frame 0 good"}));
}

TEST_F(LinkSessionTest, WatchdogTimeoutIsWired)
{
    startCleanly();
    port.deliver(frameBytes(0).left(10));
    log.clear();
    // A zero interval runs it out at the next turn of the event loop; no waiting on the clock.
    session.watchdog().start(0);
    // Caps the wait at 5000 ms, so an unconnected timeout fails the test instead of hanging it.
    const QDeadlineTimer deadline(5000);
    while (log.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(log, QStringList({"silent"}));
    EXPECT_EQ(receiver.reception().recvState, 0);
}

TEST_F(LinkSessionTest, PauseActsOnlyOnAnOpenPort)
{
    // With the port never opened, pause does nothing and sends nothing.
    session.pause();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(port.calls.isEmpty());

    startCleanly();
    port.deliver(frameBytes(0).left(5));
    // On an open port, pause closes it, stops the watchdog and emits paused after the earlier
    // bytes signal.
    session.pause();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(session.watchdog().isActive());
    EXPECT_EQ(port.calls, QStringList({"close"}));
    EXPECT_EQ(log, QStringList({"bytes", "paused"}));
}

TEST_F(LinkSessionTest, ClosePortLeavesWatchdogAndIndicatorsAlone)
{
    session.closePort();
    EXPECT_TRUE(port.calls.isEmpty()) << "a closed port is never closed again";

    startCleanly();
    port.deliver(frameBytes(0).left(5));
    // closePort only closes: the watchdog armed by the bytes keeps running and no signal is sent.
    session.closePort();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(session.watchdog().isActive());
    EXPECT_EQ(log, QStringList({"bytes"}));
}

TEST_F(LinkSessionTest, UnpluggedDeviceSaysWhatHappenedAndStartWorksAgain)
{
    startCleanly();
    port.deliver(frameBytes(0));
    // The lost connection is reported after the frame already received, and the message starts
    // with the port's name.
    port.unplug();
    EXPECT_EQ(log, QStringList({"bytes", "frame 0 good",
                                "lost COM1 (fake): connection lost: the device was unplugged "
                                "or closed"}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(session.watchdog().isActive()) << "the line still shows silent a second later";

    // No extra step is needed before starting again after the loss.
    EXPECT_TRUE(session.start());
    EXPECT_TRUE(port.isOpen());
}

// One port-choice row. expectedPort is the number the fake port ends with, expectedItem is the
// menu item left checked, and expectedLog holds the portItemChanged lines.
struct PortChoiceCase {
    const char* name;
    bool byMenu; // else by the engineering monitor's list
    int choice;  // menu item 1..16, or list position 0..15
    int expectedPort;
    int expectedItem;
    bool closesPort; // a valid choice closes the port until the next start
    QStringList expectedLog;
};

void PrintTo(const PortChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkSessionPortChoiceTest : public LinkSessionTest,
                                  public ::testing::WithParamInterface<PortChoiceCase> {};

TEST_P(LinkSessionPortChoiceTest, ChoosesPort)
{
    const auto& c = GetParam();
    // Item 2 is selected before the start, so a refused choice shows port 2 and item 2 unchanged.
    // startCleanly then drops the log of this first change.
    session.selectPortByMenu(2);
    startCleanly();
    if (c.byMenu)
        session.selectPortByMenu(c.choice);
    else
        session.selectPortByList(c.choice);

    EXPECT_EQ(port.portNumber(), c.expectedPort);
    EXPECT_EQ(session.checkedPortItem(), c.expectedItem);
    EXPECT_EQ(log, c.expectedLog);
    // A valid choice leaves the port closed; a refused one leaves it open as it was after the
    // start.
    EXPECT_EQ(port.isOpen(), !c.closesPort);
}

// Menu items run from 1 to 16 and list positions from 0 to 15, so 0 and 17 on the menu and -1 and
// 16 on the list are refused. List position 4 gives COM5 and logs no portItemChanged line.
INSTANTIATE_TEST_SUITE_P(
    Choices, LinkSessionPortChoiceTest,
    ::testing::Values(PortChoiceCase{"Menu5", true, 5, 5, 5, true, {"item 2 -> 5"}},
                      PortChoiceCase{"Menu16", true, 16, 16, 16, true, {"item 2 -> 16"}},
                      PortChoiceCase{"MenuSameItem", true, 2, 2, 2, true, {"item 2 -> 2"}},
                      PortChoiceCase{"Menu0Refused", true, 0, 2, 2, false, {}},
                      PortChoiceCase{"Menu17Refused", true, 17, 2, 2, false, {}},
                      // The list sets the port but leaves the menu's check mark where it was.
                      PortChoiceCase{"ListFifthIsCom5", false, 4, 5, 2, true, {}},
                      PortChoiceCase{"ListFirstIsCom1", false, 0, 1, 2, true, {}},
                      PortChoiceCase{"ListLastIsCom16", false, 15, 16, 2, true, {}},
                      PortChoiceCase{"ListMinus1Refused", false, -1, 2, 2, false, {}},
                      PortChoiceCase{"List16Refused", false, 16, 2, 2, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });
