/*
 * Checks the order in which the live feed handles each frame the receiver completes: begun,
 * checksum, showing the record, the test start check, decoding, done, and one progress report per
 * delivered batch. The fixture logs every feed signal together with the record or store value it
 * sees at that instant, so the expected lists pin down both order and state. Further tests cover a
 * bad checksum, which switches between layouts A and B, empties the indoor frame data and resets
 * the fan pulse count. They also cover pressures being derived before decoded is sent.
 */
#include "live/LiveFeed.h"
#include "FrameBytes.h"
#include "QStringPrinting.h"
#include "link/FrameReceiver.h"
#include "live/LiveTables.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <utility>
#include <vector>

using namespace kz;
using kz::test::frameBytes;

namespace {

QByteArray withChecksumOffByOne(QByteArray frame)
{
    // Adds one to the last byte, which these tests treat as the checksum, so the frame arrives
    // whole but fails its check. An 0xFF byte becomes 0x00, so the byte always changes.
    frame[frame.size() - 1] = char(frame.back() + 1);
    return frame;
}

// Logs every signal of the feed together with what the record and the store held at that moment,
// so that one list shows both the order of work and what each step saw.
class LiveFeedTest : public ::testing::Test {
protected:
    LiveFeedTest()
    {
        QObject::connect(&feed, &LiveFeed::frameBegun,
                         [this](int n) { log << QStringLiteral("begun %1").arg(n); });
        QObject::connect(&feed, &LiveFeed::frameProgress,
                         [this](int n) { log << QStringLiteral("progress %1").arg(n); });
        QObject::connect(&feed, &LiveFeed::checksumChecked, [this](int type, bool good) {
            log << QStringLiteral("checksum %1 %2").arg(type).arg(good ? "good" : "bad");
        });
        QObject::connect(&feed, &LiveFeed::showRecord, [this] {
            // Reads the record as it stands when showRecord is sent, before this frame is decoded.
            log << QStringLiteral("show runFreq=%1").arg(feed.record().runFreq);
        });
        QObject::connect(&feed, &LiveFeed::testStartCheck, [this] {
            // byte(0, 25) is type 0's D25 in the store; on the second frame it still shows the
            // first frame's value.
            log << QStringLiteral("test stored D25=%1").arg(feed.store().byte(0, 25));
        });
        QObject::connect(&feed, &LiveFeed::decoded, [this](int type, DecodeEffects effects) {
            log << QStringLiteral("decoded %1%2 runFreq=%3")
                       .arg(type)
                       .arg(effects.restartClock ? " clock" : "")
                       .arg(feed.record().runFreq);
            // Pressures are captured at the moment of decoded, so a test can tell whether they
            // were derived before listeners ran.
            pressuresAtDecoded.emplace_back(feed.record().highPressure, feed.record().lowPressure);
        });
        QObject::connect(&feed, &LiveFeed::layoutChanged, [this](bool layoutB) {
            log << QStringLiteral("layout %1, store %2")
                       .arg(layoutB ? "B" : "A")
                       .arg(feed.store().layoutB ? "B" : "A");
        });
        QObject::connect(&feed, &LiveFeed::frameDone, [this](int type, bool good) {
            log << QStringLiteral("done %1 %2").arg(type).arg(good ? "good" : "bad");
        });
    }

    void deliver(const QByteArray& bytes)
    {
        receiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    FrameReceiver receiver;
    LiveFeed feed{receiver};
    QStringList log;
    std::vector<std::pair<int, int>> pressuresAtDecoded;
};

} // namespace

TEST_F(LiveFeedTest, GoodFrameIsShownCheckedStoredDecodedInThatOrder)
{
    deliver(frameBytes(0, {{25, 55}})); // D25: running frequency
    // Show and test start check still see runFreq 0; only decoded sees D25's 55, and only type 0
    // sets the clock flag.
    EXPECT_EQ(log,
              QStringList({"begun 39", "checksum 0 good", "show runFreq=0", "test stored D25=0",
                           "decoded 0 clock runFreq=55", "done 0 good", "progress 0"}));

    // The next frame's display and test start check see what the frames before it brought.
    log.clear();
    deliver(frameBytes(0, {{25, 60}}));
    EXPECT_EQ(log,
              QStringList({"begun 39", "checksum 0 good", "show runFreq=55", "test stored D25=55",
                           "decoded 0 clock runFreq=60", "done 0 good", "progress 0"}));
    EXPECT_EQ(feed.store().byte(0, 25), 60);
}

TEST_F(LiveFeedTest, TwoFramesInOneBatchAreWorkedOffOneAfterTheOther)
{
    deliver(frameBytes(1) + frameBytes(0, {{25, 20}}));
    // Each frame runs its whole sequence before the next one begins, and progress is reported
    // once, after the batch.
    EXPECT_EQ(log,
              QStringList({"begun 53", "checksum 1 good", "show runFreq=0", "test stored D25=0",
                           "decoded 1 runFreq=0", "done 1 good", "begun 39", "checksum 0 good",
                           "show runFreq=0", "test stored D25=0", "decoded 0 clock runFreq=20",
                           "done 0 good", "progress 0"}));
}

TEST_F(LiveFeedTest, OnlyType0AsksForTheClocks)
{
    for (int type = 0; type < 4; ++type)
        deliver(frameBytes(type));
    EXPECT_EQ(log.filter(QStringLiteral("decoded")),
              QStringList({"decoded 0 clock runFreq=0", "decoded 1 runFreq=0",
                           "decoded 2 runFreq=0", "decoded 3 runFreq=0"}));
}

TEST_F(LiveFeedTest, BadFrameSwitchesLayoutAndLeavesTheRecordAlone)
{
    deliver(frameBytes(0, {{25, 40}}));
    log.clear();
    deliver(withChecksumOffByOne(frameBytes(0, {{25, 90}})));
    // A bad frame is neither shown, tested nor decoded. The feed switches layout (A to B here),
    // and the store follows before done is sent.
    EXPECT_EQ(log, QStringList({"begun 39", "checksum 0 bad", "layout B, store B", "done 0 bad",
                                "progress 0"}));
    // Record and store still hold the 40 of the last good frame, not the 90.
    EXPECT_EQ(feed.record().runFreq, 40);
    EXPECT_EQ(feed.store().byte(0, 25), 40);

    log.clear();
    deliver(withChecksumOffByOne(frameBytes(1)));
    // A second bad frame switches back to A, whatever its type.
    EXPECT_EQ(log, QStringList({"begun 53", "checksum 1 bad", "layout A, store A", "done 1 bad",
                                "progress 0"}));
}

TEST_F(LiveFeedTest, LayoutSwitchEmptiesTheIndoorDataBothWays)
{
    feed.setPulsesPerRevChoice(8);
    EXPECT_EQ(feed.store().fanPulsesPerRev, 8) << "layout A takes the choice at once";
    deliver(frameBytes(0, {{25, 33}}));
    deliver(frameBytes(2, {{1, 0x11}}));
    deliver(frameBytes(3, {{1, 0x22}}));
    ASSERT_EQ(feed.store().indoorStatusBytes[0][0], 0x11);
    ASSERT_EQ(feed.store().indoorSensorBytes[0][0], 0x22);

    deliver(withChecksumOffByOne(frameBytes(1)));
    const FrameStore& store = feed.store();
    ASSERT_TRUE(store.layoutB);
    // Layout B sizes: 60 zero data bytes for type 2 and 54 for type 3.
    EXPECT_EQ(store.frameData[2], std::vector<std::uint8_t>(60, 0));
    EXPECT_EQ(store.frameData[3], std::vector<std::uint8_t>(54, 0));
    EXPECT_EQ(store.byte(0, 25), 33) << "types 0 and 1 keep their last good frame";
    // The indoor byte arrays are reset to layout B's five-unit value, and the 0x11 and 0x22 above
    // are gone.
    EXPECT_EQ(store.indoorStatusBytes, IndoorBytes(5));
    EXPECT_EQ(store.indoorSensorBytes, IndoorBytes(5));
    EXPECT_EQ(store.fanPulsesPerRev, 12) << "layout B starts at 12 whatever the choice";

    // In layout B the type-3 frames bring the pulse count; the engineer's choice waits for A.
    feed.setPulsesPerRevChoice(4);
    EXPECT_EQ(store.fanPulsesPerRev, 12);
    // D51 of a layout B type-3 frame carries the pulse count; the true argument builds the frame
    // for layout B, as type2B below also does.
    deliver(frameBytes(3, {{51, 6}}, true));
    EXPECT_EQ(store.fanPulsesPerRev, 6);

    deliver(withChecksumOffByOne(frameBytes(0)));
    ASSERT_FALSE(store.layoutB);
    // Back in A the sizes are 48 and 50 bytes.
    EXPECT_EQ(store.frameData[2], std::vector<std::uint8_t>(48, 0));
    EXPECT_EQ(store.frameData[3], std::vector<std::uint8_t>(50, 0));
    EXPECT_EQ(store.indoorStatusBytes, IndoorBytes(4));
    EXPECT_EQ(store.indoorSensorBytes, IndoorBytes(4));
    EXPECT_EQ(store.fanPulsesPerRev, 4) << "back in A the engineer's latest choice";
    EXPECT_EQ(feed.pulsesPerRevChoice(), 4);
}

TEST_F(LiveFeedTest, LayoutBFramesAreDecodedOnceTheLayoutSwitched)
{
    // Unit E's capacity code (status byte 3 of the fifth unit, D36) exists in layout B only.
    const QByteArray type2B = frameBytes(2, {{36, 0x0F}}, true);
    deliver(type2B); // read as layout A: cut short, fails, switches
    // The failed frame leaves unit 5 untouched.
    EXPECT_EQ(feed.record().unit(5).HP, 0);
    deliver(type2B);
    // The same bytes now pass in layout B, and D36's 0x0F decodes to an HP of 150.
    EXPECT_EQ(feed.record().unit(5).HP, 150);
    EXPECT_EQ(feed.store().frameData[2].size(), 60u);
    EXPECT_EQ(log.filter(QStringLiteral("checksum")),
              QStringList({"checksum 2 bad", "checksum 2 good"}));
}

TEST_F(LiveFeedTest, PressuresAreDerivedBeforeAnyoneIsToldOfTheFrame)
{
    // Tmave 40 and Te -5 for heating; Tc 70 and Tc2ave -35 would give other values if the
    // cooling pair were taken.
    deliver(frameBytes(1, {{38, 64 + 40}, {34, 64 - 5}, {37, 64 + 70}, {43, 64 - 35}}));
    deliver(frameBytes(0, {{14, 2}, {25, 30}})); // heating, compressor running
    ASSERT_EQ(pressuresAtDecoded.size(), 2u);
    // Before any type-0 frame the mode is 0, and mode 0 keeps the earlier pressures.
    EXPECT_EQ(pressuresAtDecoded[0], std::make_pair(0, 0)) << "no mode yet: nothing derived";
    // Heating takes Tmave for the high side and Te for the low: pressureAt(40) is 2332 and
    // pressureAt(-5) is 584.
    EXPECT_EQ(pressuresAtDecoded[1], std::make_pair(2332, 584));

    // A sensor frame alone brings new temperatures; the pressures follow them.
    deliver(frameBytes(1, {{38, 64 + 41}, {34, 64 - 5}}));
    ASSERT_EQ(pressuresAtDecoded.size(), 3u);
    // The heating mode of the earlier type-0 frame still applies, so the new Tmave of 41 moves
    // only the high pressure.
    EXPECT_EQ(pressuresAtDecoded[2], std::make_pair(int(pressureAt(41)), 584));
    EXPECT_EQ(feed.record().highPressure, int(pressureAt(41)));
}

TEST_F(LiveFeedTest, ProgressIsForwarded)
{
    const QByteArray frame = frameBytes(1);
    deliver(frame.left(12));
    deliver(frame.mid(12, 5));
    // Begun is sent once, on the first batch, and each batch that leaves the frame unfinished
    // reports progress; no done is sent yet.
    EXPECT_EQ(log, QStringList({"begun 53", "progress 10", "progress 15"}));
}
