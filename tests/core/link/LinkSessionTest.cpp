#include "link/LinkSession.h"
#include "FakeSerialPort.h"
#include "link/FrameFormat.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

// Readable failure messages for text comparisons.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace kz;

namespace {

// Writes down every indicator change and every step of the per-frame work, in order.
class RecordingView : public LinkView {
public:
    QStringList log;
    const LiveRecord* record = nullptr;

    void setCommStatusText(const QString& t) override { log << "comm " + t; }
    void setCommStatusColour(DisplayColour c) override
    {
        log << (c == DisplayColour::Green ? "green" : c == DisplayColour::Yellow ? "yellow" : "?");
    }
    void setProgressMaximum(int m) override { log << QStringLiteral("max %1").arg(m); }
    void setProgressValue(int v) override { log << QStringLiteral("progress %1").arg(v); }
    void setChecksumBox(bool good) override { log << (good ? "checksum good" : "checksum bad"); }
    void setOperationTabPicture(const QString& key) override { log << "tab1 " + key; }
    void showOperationTab() override { log << "show tab1"; }
    void setStatusText(const QString& t) override { log << "status " + t; }
    void showPortError(const QString& t) override { log << "error " + t; }
    void setPortItemChecked(int item, bool on) override
    {
        log << QStringLiteral("item %1 %2").arg(item).arg(on ? "on" : "off");
    }
    void systemDisplay() override { log << QStringLiteral("display Td=%1").arg(record->Td); }
    void testStartCheck() override { log << "test start check"; }
    void frameDecoded(int type, const DecodeEffects& e) override
    {
        log << QStringLiteral("decoded %1%2").arg(type).arg(e.restartClock ? " clock" : "");
    }

    // Everything but the progress bar, which moves after every byte.
    QStringList steps() const
    {
        QStringList out;
        for (const QString& s : log) {
            if (!s.startsWith("progress "))
                out << s;
        }
        return out;
    }
};

QByteArray frame(int type, std::uint8_t fill = 0)
{
    const std::vector<std::uint8_t> data(
        static_cast<std::size_t>(FrameFormat::dataLength(type, false)), fill);
    const auto bytes = FrameFormat::build(type, data);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

class LinkSessionTest : public ::testing::Test {
protected:
    LinkSessionTest() { view.record = &record; }

    void startCleanly()
    {
        ASSERT_TRUE(session.start());
        view.log.clear();
        port.calls.clear();
    }

    FakeSerialPort port;
    LiveRecord record;
    RecordingView view;
    LinkSession session{port, record, view};
};

} // namespace

TEST_F(LinkSessionTest, StartSetsUpThePortThenTheIndicators)
{
    ASSERT_TRUE(session.start());
    EXPECT_EQ(port.calls, QStringList({"clearInput", "setSettings 1200,n,8,1", "open"}));
    EXPECT_EQ(view.log,
              QStringList({"comm 等待中", "progress 0", "show tab1", "status Test running start"}));

    // A second start closes first, and a frame half received before it is lost.
    port.deliver(frame(1).left(20));
    port.calls.clear();
    ASSERT_TRUE(session.start());
    EXPECT_EQ(port.calls.first(), "close");
    view.log.clear();
    port.deliver(frame(1).mid(20));
    EXPECT_FALSE(view.log.contains("checksum good"));
}

TEST_F(LinkSessionTest, FailedOpenShowsTheErrorAndSkipsTheRest)
{
    port.openError = "COM3: no such serial port";
    EXPECT_FALSE(session.start());
    EXPECT_EQ(view.log, QStringList({"error COM3: no such serial port"}));
    EXPECT_FALSE(port.isOpen());
}

TEST_F(LinkSessionTest, GoodFrameShowsTheRecordBeforeDecodingIt)
{
    startCleanly();
    QByteArray type1 = frame(1);
    type1[2 + 35] = char(64 + 75); // byte 36: discharge temperature 75 °C
    type1[type1.size() - 1] = char(FrameFormat::checksum(
        std::span(reinterpret_cast<const std::uint8_t*>(type1.constData()) + 2, type1.size() - 3)));

    port.deliver(type1);
    EXPECT_EQ(view.steps(), QStringList({"comm 接收中", "green", "max 53", "checksum good",
                                         "tab1 yes", "display Td=0", "test start check",
                                         "decoded 1", "comm 等待中", "yellow"}));
    EXPECT_TRUE(session.watchdog().isActive());

    view.log.clear();
    port.deliver(frame(0));
    EXPECT_TRUE(view.log.contains("display Td=75"));
    EXPECT_TRUE(view.log.contains("decoded 0 clock"));
}

TEST_F(LinkSessionTest, BadChecksumTurnsTheBoxRed)
{
    startCleanly();
    QByteArray bad = frame(0);
    bad[bad.size() - 1] = char(bad.back() + 1);
    port.deliver(bad);
    EXPECT_TRUE(view.log.contains("checksum bad"));
    EXPECT_FALSE(view.log.contains("checksum good"));
    EXPECT_TRUE(session.receiver().store().layoutB);
}

TEST_F(LinkSessionTest, WatchdogDropsThePartialFrameAndShowsTheLineSilent)
{
    startCleanly();
    port.deliver(frame(0).left(10));
    ASSERT_EQ(session.receiver().recvCount, 8);

    view.log.clear();
    session.Timer2_Timer();
    EXPECT_EQ(view.log, QStringList({"checksum bad", "progress 0", "comm 等待中", "yellow"}));
    EXPECT_FALSE(session.watchdog().isActive());

    view.log.clear();
    port.deliver(frame(0));
    EXPECT_TRUE(view.log.contains("checksum good"));
}

TEST_F(LinkSessionTest, MenuChoiceClosesThePortAndMovesTheCheckMark)
{
    startCleanly();
    session.selectPortByMenu(5);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 5);
    EXPECT_EQ(session.checkedPortItem, 5);
    EXPECT_EQ(view.log,
              QStringList({"item 1 off", "item 5 on", "status CommPort Selection: COM5"}));

    view.log.clear();
    session.selectPortByList(2); // "Com3"
    EXPECT_EQ(port.portNumber(), 3);
    EXPECT_EQ(session.comboPortText, "3");
    EXPECT_EQ(session.checkedPortItem, 5);
    EXPECT_TRUE(view.log.isEmpty());

    session.selectPortByMenu(17);
    EXPECT_EQ(port.portNumber(), 3);
}

TEST_F(LinkSessionTest, PauseActsOnlyOnAnOpenPort)
{
    session.pause();
    EXPECT_TRUE(view.log.isEmpty());
    EXPECT_TRUE(port.calls.isEmpty());

    startCleanly();
    port.deliver(frame(0).left(5));
    view.log.clear();
    session.pause();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(session.watchdog().isActive());
    EXPECT_EQ(view.log, QStringList({"comm 等待中", "progress 0", "yellow"}));
}

TEST_F(LinkSessionTest, UnpluggedDeviceIsReportedAndStartWorksAgain)
{
    startCleanly();
    port.deliver(frame(0));
    port.unplug();
    EXPECT_TRUE(view.log.last().startsWith("status COM1 (fake): connection lost"));
    EXPECT_TRUE(view.log.last().endsWith("Reconnect it and press Start."));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(session.start());
    EXPECT_TRUE(port.isOpen());
}
