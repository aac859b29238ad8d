/*
 * Checks how the clocks follow the live feed: a decoded type-0 frame loads the compressor and
 * defrost seconds from the record and restarts the one-second timer. Each Timer3_Timer tick then
 * sends both clock texts, but adds a second only when the receiver reports line activity since the
 * last tick. The fixture wires the feed to the clocks as the program does, and collects every
 * clocksChanged pair as one string and every timeOfDay text. Ticks are called by hand, so no event
 * loop has to run.
 */
#include "live/LiveClocks.h"
#include "FrameBytes.h"
#include "QStringPrinting.h"
#include "link/FrameReceiver.h"
#include "live/LiveFeed.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

using namespace kz;
using kz::test::frameBytes;

namespace {

// The clocks as the program wires them: told by the feed of every decoded frame.
class LiveClocksTest : public ::testing::Test {
protected:
    LiveClocksTest()
    {
        QObject::connect(&feed, &LiveFeed::decoded, &clocks, &LiveClocks::decoded);
        QObject::connect(&clocks, &LiveClocks::clocksChanged,
                         [this](const QString& compressor, const QString& defrost) {
                             shown << compressor + " " + defrost;
                         });
        QObject::connect(&clocks, &LiveClocks::timeOfDay,
                         [this](const QString& text) { timesOfDay << text; });
    }

    void deliver(const QByteArray& bytes)
    {
        receiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    FrameReceiver receiver;
    LiveFeed feed{receiver};
    LiveClocks clocks{feed.record(), receiver};
    QStringList shown;
    QStringList timesOfDay;
};

// compStateTime 3600 s (D32..D33), defrostAccumTime 59 s (D34..D35).
const QByteArray type0WithClocks = frameBytes(0, {{32, 0x10}, {33, 0x0E}, {34, 59}});

} // namespace

TEST_F(LiveClocksTest, Type0FrameSetsTheClocksFromTheRecord)
{
    deliver(frameBytes(1));
    EXPECT_FALSE(clocks.timer().isActive()) << "only a type-0 frame sets the clocks";

    deliver(type0WithClocks);
    // D32 0x10 and D33 0x0E, read low byte first, give 0x0E10, which is 3600 seconds.
    EXPECT_EQ(clocks.clock().compClockSeconds, 3600);
    EXPECT_EQ(clocks.clock().defrostClockSeconds, 59);
    EXPECT_TRUE(clocks.timer().isActive()) << "the second starts anew with the frame";

    // The frame's own data bytes were line activity: the next tick counts.
    clocks.Timer3_Timer();
    // Both clocks gained one second: 3600 + 1 s shows as 01:00:01 and 59 + 1 s as 00:01:00.
    EXPECT_EQ(shown, QStringList({"01:00:01 00:01:00"}));
}

TEST_F(LiveClocksTest, TickWithoutLineActivityDoesNotCount)
{
    deliver(type0WithClocks);
    clocks.Timer3_Timer();
    clocks.Timer3_Timer(); // nothing arrived in between
    clocks.Timer3_Timer();
    EXPECT_EQ(shown, QStringList({"01:00:01 00:01:00", "01:00:01 00:01:00", "01:00:01 00:01:00"}))
        << "the texts are sent on every tick, counted or not";
    // takeActivity hands over the flag and clears it. It is false here because the first tick
    // already consumed the frame's activity.
    EXPECT_FALSE(receiver.takeActivity());

    deliver(frameBytes(1).left(5)); // data bytes of a frame still arriving
    clocks.Timer3_Timer();
    ASSERT_EQ(shown.size(), 4);
    // Part of a frame is enough to count, so 01:00:01 becomes 01:00:02.
    EXPECT_EQ(shown[3], "01:00:02 00:01:01");
}

TEST_F(LiveClocksTest, TimeOfDayAtStartAndEveryTick)
{
    clocks.start();
    EXPECT_TRUE(clocks.timer().isActive());
    clocks.Timer3_Timer();
    // One text comes from start and one from the tick.
    ASSERT_EQ(timesOfDay.size(), 2);
    static const QRegularExpression clockText(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    for (const QString& text : timesOfDay)
        EXPECT_TRUE(clockText.match(text).hasMatch()) << text.toStdString();
}
