#include "link/FrameReceiver.h"
#include "link/FrameFormat.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace kz;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes frame(int type, const Bytes& data)
{
    return FrameFormat::build(type, data);
}

Bytes dataOf(int type, bool layoutB, std::uint8_t seed)
{
    Bytes data(static_cast<std::size_t>(FrameFormat::dataLength(type, layoutB)));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return data;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Writes every call into one log line so that a test can compare the order of work.
class RecordingObserver : public FrameObserver {
public:
    explicit RecordingObserver(const FrameReceiver* receiver = nullptr,
                               const LiveRecord* record = nullptr)
        : receiver(receiver), record(record)
    {
    }
    void progressMaximumChanged(int maximum) override
    {
        log += "max" + std::to_string(maximum) + " ";
    }
    void progressChanged(int value) override { progress.push_back(value); }
    void checksumGood(int type) override { log += "good" + std::to_string(type) + " "; }
    void displayBeforeDecode() override
    {
        log += "display ";
        if (record)
            displayedRunFreq.push_back(record->runFreq);
    }
    void testStartCheck() override
    {
        log += "test ";
        if (receiver)
            storedAtTest.push_back(receiver->store().frameData[0].front());
    }
    void frameDecoded(int type, const DecodeEffects& effects) override
    {
        log += "decoded" + std::to_string(type) + (effects.restartClock ? "+clock " : " ");
    }
    void checksumBad(int type) override { log += "bad" + std::to_string(type) + " "; }
    void layoutChanged(bool layoutB) override { log += layoutB ? "layoutB " : "layoutA "; }
    void frameCompleted() override { log += "| "; }

    const FrameReceiver* receiver;
    const LiveRecord* record;
    std::string log;
    std::vector<int> progress;
    std::vector<int> displayedRunFreq;
    std::vector<int> storedAtTest;
};

struct Fixture : ::testing::Test {
    LiveRecord record;
    FrameReceiver receiver{record};
    RecordingObserver observer{&receiver, &record};
    void SetUp() override { receiver.setObserver(&observer); }
    void feed(const Bytes& bytes) { receiver.feed(bytes); }
};

} // namespace

TEST(FrameFormatTest, ChecksumExamples)
{
    Bytes zeros(39, 0);
    EXPECT_EQ(FrameFormat::checksum(zeros), 0xFF);
    Bytes counting(39);
    std::iota(counting.begin(), counting.end(), std::uint8_t{1});
    EXPECT_EQ(FrameFormat::checksum(counting), 0x0B);
}

using FrameReceiverTest = Fixture;

TEST_F(FrameReceiverTest, GoodFrameRunsDisplayTestStoreDecodeInThatOrder)
{
    Bytes data = dataOf(0, false, 1);
    data[24] = 55; // D25: running frequency
    feed(frame(0, data));
    EXPECT_EQ(observer.log, "max39 good0 display test decoded0+clock | ");
    // The display and the test check still see the record and store of before this frame.
    ASSERT_EQ(observer.displayedRunFreq.size(), 1u);
    EXPECT_EQ(observer.displayedRunFreq[0], 0);
    EXPECT_EQ(observer.storedAtTest, std::vector<int>{0});
    EXPECT_EQ(record.runFreq, 55);
    EXPECT_EQ(receiver.store().frameData[0], data);
    EXPECT_EQ(receiver.recvState, 0);
    EXPECT_EQ(receiver.recvCount, 0);
}

TEST_F(FrameReceiverTest, ProgressCountsStoredBytesAfterEveryByte)
{
    feed(concat({{0x11}, frame(0, dataOf(0, false, 3))}));
    // Garbage and both head bytes leave the count at 0; then 1..39 data bytes; the checksum
    // completes the frame and the count is 0 again.
    std::vector<int> expected{0, 0, 0};
    for (int i = 1; i <= 39; ++i)
        expected.push_back(i);
    expected.push_back(0);
    EXPECT_EQ(observer.progress, expected);
}

TEST_F(FrameReceiverTest, SplitDownToSingleBytesMatchesWholeDelivery)
{
    const Bytes stream = concat({frame(1, dataOf(1, false, 9)), frame(0, dataOf(0, false, 4)),
                                 frame(2, dataOf(2, false, 5)), frame(3, dataOf(3, false, 6))});
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7}, stream.size()}) {
        LiveRecord chunked;
        RecordingObserver log;
        FrameReceiver rx(chunked, &log);
        for (std::size_t i = 0; i < stream.size(); i += chunk)
            rx.feed(std::span(stream).subspan(i, std::min(chunk, stream.size() - i)));
        EXPECT_EQ(log.log,
                  "max53 good1 display test decoded1 | max39 good0 display test decoded0+clock | "
                  "max48 good2 display test decoded2 | max50 good3 display test decoded3 | ")
            << "chunk " << chunk;
        EXPECT_EQ(rx.store().frameData[1], dataOf(1, false, 9)) << "chunk " << chunk;
        EXPECT_EQ(rx.store().frameData[3], dataOf(3, false, 6)) << "chunk " << chunk;
    }
}

struct StreamCase {
    const char* name;
    Bytes stream;
    const char* expectedLog;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameReceiverStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(FrameReceiverStreamTest, Log)
{
    LiveRecord record;
    RecordingObserver observer;
    FrameReceiver receiver(record, &observer);
    receiver.feed(GetParam().stream);
    EXPECT_EQ(observer.log, GetParam().expectedLog);
}

const Bytes type0 = frame(0, dataOf(0, false, 2));

Bytes withChecksumOffByOne(Bytes f)
{
    f.back() = static_cast<std::uint8_t>(f.back() + 1);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FrameReceiverStreamTest,
    ::testing::Values(
        StreamCase{"GarbageBeforeHead", concat({{0x00, 0xA5, 0xFF, 0x12}, type0}),
                   "max39 good0 display test decoded0+clock | "},
        StreamCase{"H1ThenWrongByteLosesNothing", concat({{0x4B, 0x00}, type0}),
                   "max39 good0 display test decoded0+clock | "},
        // The second 5A is not looked at again, so the A5 after it is ignored and the data bytes
        // of the would-be frame are searched for a head.
        StreamCase{"RepeatedH1DoesNotStartFrame", {0x5A, 0x5A, 0xA5, 0x00, 0x00}, ""},
        StreamCase{
            "TwoFramesInOneEvent", concat({type0, frame(1, dataOf(1, false, 8))}),
            "max39 good0 display test decoded0+clock | max53 good1 display test decoded1 | "},
        StreamCase{"ChecksumOffByOneSwitchesLayoutEvenForType0", withChecksumOffByOne(type0),
                   "max39 bad0 layoutB | "},
        StreamCase{"ChecksumOffByOneType1", withChecksumOffByOne(frame(1, dataOf(1, false, 8))),
                   "max53 bad1 layoutB | "},
        // Heads inside a frame are data: no resynchronisation before the length is reached.
        StreamCase{"HeadBytesInsideFrameAreData", frame(0, Bytes(39, 0x5A)),
                   "max39 good0 display test decoded0+clock | "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameReceiverTest, Type2LengthFollowsLayout)
{
    const Bytes a = frame(2, dataOf(2, false, 1)); // 48 data bytes
    const Bytes b = frame(2, dataOf(2, true, 1));  // 60 data bytes
    feed(a);
    EXPECT_EQ(observer.log, "max48 good2 display test decoded2 | ");
    observer.log.clear();

    // In layout A the 60-byte frame is cut after 48 data bytes and fails its checksum; that
    // switches to B, the rest of it is searched for a head from idle.
    feed(b);
    EXPECT_TRUE(receiver.store().layoutB);
    EXPECT_EQ(observer.log.substr(0, 21), "max48 bad2 layoutB | ");
    observer.log.clear();

    feed(b);
    EXPECT_EQ(observer.log, "max60 good2 display test decoded2 | ");
    EXPECT_EQ(receiver.store().frameData[2], dataOf(2, true, 1));
}

TEST_F(FrameReceiverTest, LayoutSwitchBothWaysClearsTypes2And3)
{
    receiver.setPulsesPerRevChoice(8);
    feed(frame(2, dataOf(2, false, 1)));
    feed(frame(3, dataOf(3, false, 1)));
    ASSERT_NE(receiver.store().indoorStatusBytes[0][0], 0);

    feed(withChecksumOffByOne(type0));
    const FrameStore& s = receiver.store();
    EXPECT_TRUE(s.layoutB);
    EXPECT_EQ(receiver.frameLength[2], 63);
    EXPECT_EQ(receiver.frameLength[3], 57);
    EXPECT_EQ(s.frameData[2], Bytes(60, 0));
    EXPECT_EQ(s.frameData[3], Bytes(54, 0));
    EXPECT_EQ(s.indoorStatusBytes.size(), 5u);
    EXPECT_EQ(s.indoorSensorBytes[0], (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(s.lastOutdoorBox, 58);
    EXPECT_EQ(s.fanPulsesPerRev, 12);

    feed(withChecksumOffByOne(type0));
    EXPECT_FALSE(s.layoutB);
    EXPECT_EQ(receiver.frameLength[2], 51);
    EXPECT_EQ(receiver.frameLength[3], 53);
    EXPECT_EQ(s.frameData[2], Bytes(48, 0));
    EXPECT_EQ(s.frameData[3], Bytes(50, 0));
    EXPECT_EQ(s.indoorStatusBytes.size(), 4u);
    EXPECT_EQ(s.lastOutdoorBox, 57);
    EXPECT_EQ(s.fanPulsesPerRev, 8);
}

TEST_F(FrameReceiverTest, BadFrameLeavesRecordAlone)
{
    Bytes data = dataOf(0, false, 0);
    data[24] = 40;
    feed(frame(0, data));
    data[24] = 90;
    feed(withChecksumOffByOne(frame(0, data)));
    EXPECT_EQ(record.runFreq, 40);
    EXPECT_EQ(receiver.store().frameData[0][24], 40);
}

TEST_F(FrameReceiverTest, TimeoutResetDropsPartialFrame)
{
    const Bytes f = frame(0, dataOf(0, false, 2));
    feed(Bytes(f.begin(), f.begin() + 20));
    EXPECT_TRUE(receiver.commActivity);
    receiver.resetOnTimeout();
    EXPECT_EQ(receiver.recvState, 0);
    EXPECT_EQ(receiver.recvCount, 0);
    observer.log.clear();
    feed(f);
    EXPECT_EQ(observer.log, "max39 good0 display test decoded0+clock | ");
}

TEST(FrameReceiverNoObserverTest, WorksWithoutObserver)
{
    LiveRecord record;
    FrameReceiver receiver(record);
    Bytes data(39, 0);
    data[13] = 1;
    receiver.feed(frame(0, data));
    EXPECT_EQ(record.outdoorMode, 1);
}
