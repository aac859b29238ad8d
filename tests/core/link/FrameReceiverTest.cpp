#include "link/FrameReceiver.h"
#include "link/FrameFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace kz;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Data bytes below 0x2D: no head byte among them, so whatever is left of a misframed frame is
// searched for a head in vain, and a test's expectations do not hang on chance values.
Bytes dataOf(int type, bool layoutB, std::uint8_t seed)
{
    Bytes data(static_cast<std::size_t>(FrameFormat::dataLength(type, layoutB)));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>((seed + 7 * i) % 0x2D);
    return data;
}

Bytes frame(int type, const Bytes& data)
{
    return FrameFormat::build(type, data);
}

Bytes frame(int type, bool layoutB = false, std::uint8_t seed = 1)
{
    return frame(type, dataOf(type, layoutB, seed));
}

Bytes withChecksumOffByOne(Bytes f)
{
    f.back() = static_cast<std::uint8_t>(f.back() + 1);
    return f;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

struct Completed {
    int type;
    bool layoutB;
    bool good;
    Bytes data;
    bool receiverLayoutB; // the receiver's layout at the moment it told of the frame

    bool operator==(const Completed&) const = default;
};

void PrintTo(const Completed& c, std::ostream* os)
{
    *os << "type " << c.type << (c.layoutB ? " B " : " A ") << (c.good ? "good" : "bad") << ", "
        << c.data.size() << " data bytes";
}

// Writes frame starts and completions into one line, in order; keeps the progress reports and the
// completed frames apart for the tests that look at them.
class RecordingListener : public FrameListener {
public:
    explicit RecordingListener(const FrameReceiver& receiver) : receiver(receiver) {}

    void frameStarted(int byteCount) override { log += "start" + std::to_string(byteCount) + " "; }
    void bytesStored(int count) override { stored.push_back(count); }
    // The count of the last progress report, -1 when there was none.
    int lastStored() const { return stored.empty() ? -1 : stored.back(); }
    void frameCompleted(const CompletedFrame& f) override
    {
        log += (f.good ? "good" : "bad") + std::to_string(f.type) + (f.layoutB ? "B " : "A ");
        frames.push_back(
            {f.type, f.layoutB, f.good, Bytes(f.data.begin(), f.data.end()), receiver.layoutB()});
        idleWhenTold.push_back(receiver.reception().recvState == 0 &&
                               receiver.reception().recvCount == 0);
        takenWhenCompleted.push_back(receiver.bytesTaken());
    }

    const FrameReceiver& receiver;
    std::string log;
    std::vector<int> stored;
    std::vector<Completed> frames;
    std::vector<bool> idleWhenTold;
    std::vector<std::uint64_t> takenWhenCompleted;
};

class FrameReceiverTest : public ::testing::Test {
protected:
    void feed(const Bytes& bytes) { receiver.feed(bytes); }
    std::array<int, 4> lengths() const
    {
        return {receiver.reception().frameLength[0], receiver.reception().frameLength[1],
                receiver.reception().frameLength[2], receiver.reception().frameLength[3]};
    }

    FrameReceiver receiver;
    RecordingListener listener{receiver};
    void SetUp() override { receiver.setListener(&listener); }
};

} // namespace

TEST_F(FrameReceiverTest, GoodFrameHandsOverItsDataAndReturnsToIdle)
{
    const Bytes data = dataOf(1, false, 5);
    feed(frame(1, data));
    EXPECT_EQ(listener.log, "start53 good1A ");
    ASSERT_EQ(listener.frames.size(), 1u);
    EXPECT_EQ(listener.frames[0].data, data) << "data bytes only: no head, no checksum";
    EXPECT_FALSE(listener.frames[0].receiverLayoutB);
    EXPECT_EQ(listener.idleWhenTold, std::vector<bool>{true})
        << "a listener that looks at the receiver sees it idle again";
    EXPECT_FALSE(receiver.layoutB());
}

TEST_F(FrameReceiverTest, BadChecksumSwitchesLayoutBeforeTellingOfTheFrame)
{
    const Bytes f = frame(0);
    feed(withChecksumOffByOne(f));
    ASSERT_EQ(listener.frames.size(), 1u);
    const Completed& bad = listener.frames[0];
    EXPECT_FALSE(bad.good);
    EXPECT_FALSE(bad.layoutB) << "the layout the frame was read in";
    EXPECT_TRUE(bad.receiverLayoutB) << "already switched when the listener is told";
    EXPECT_EQ(bad.data, firstBytes(Bytes(f.begin() + 2, f.end()), 39));
    EXPECT_TRUE(receiver.layoutB());
}

struct StreamCase {
    const char* name;
    Bytes stream;
    const char* expectedLog;
    bool layoutBAfter = false;
};

void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameReceiverStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(FrameReceiverStreamTest, Frames)
{
    FrameReceiver receiver;
    RecordingListener listener(receiver);
    receiver.setListener(&listener);
    receiver.feed(GetParam().stream);
    EXPECT_EQ(listener.log, GetParam().expectedLog);
    EXPECT_EQ(receiver.layoutB(), GetParam().layoutBAfter);
}

// A type-1 frame holding a complete type-0 frame and then type-1 heads among its data bytes.
Bytes frameWithFramesInside()
{
    Bytes data = concat({frame(0, Bytes(39, 0x01)), {0x4B, 0xB4}});
    data.resize(53, 0x4B);
    return frame(1, data);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, FrameReceiverStreamTest,
    ::testing::Values(
        StreamCase{"GarbageBeforeHead", concat({{0x00, 0xA5, 0xFF, 0x12, 0xC3}, frame(0)}),
                   "start39 good0A "},
        StreamCase{"H1ThenWrongByteLosesNothing", concat({{0x4B, 0x00}, frame(0)}),
                   "start39 good0A "},
        // The second 5A is not looked at again, so A5 finds the receiver idle and the would-be
        // frame's bytes are searched for a head; the real frame after them is found.
        StreamCase{"RepeatedH1DoesNotStartFrame",
                   concat({{0x5A, 0x5A, 0xA5}, Bytes(39, 0x00), {0xFF}, frame(1)}),
                   "start53 good1A "},
        StreamCase{"TwoFramesInOneBatchInArrivalOrder", concat({frame(3), frame(0)}),
                   "start50 good3A start39 good0A "},
        StreamCase{"HeadBytesInsideFrameAreData", frame(0, Bytes(39, 0x5A)), "start39 good0A "},
        StreamCase{"WholeFrameInsideFrameIsData", frameWithFramesInside(), "start53 good1A "},
        StreamCase{"ChecksumOffByOneType0SwitchesLayout", withChecksumOffByOne(frame(0)),
                   "start39 bad0A ", true},
        StreamCase{"ChecksumOffByOneType1SwitchesLayout", withChecksumOffByOne(frame(1)),
                   "start53 bad1A ", true},
        StreamCase{"TwoBadFramesSwitchBack",
                   concat({withChecksumOffByOne(frame(0)), withChecksumOffByOne(frame(0))}),
                   "start39 bad0A start39 bad0B ", false},
        // A frame with lost bytes swallows the head and first bytes of the next one and fails;
        // the rest of that next frame holds no head, so nothing more is found.
        StreamCase{"MissingBytesSwallowTheNextFrame",
                   concat({firstBytes(frame(0), 20), frame(1), frame(0)}),
                   "start39 bad0A start39 good0B ", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameReceiverTest, FrameLengthsFollowTheLayout)
{
    feed(frame(2));
    feed(frame(3));
    EXPECT_EQ(listener.log, "start48 good2A start50 good3A ");
    EXPECT_EQ(lengths(), (std::array{42, 56, 51, 53}));

    // In layout A a layout-B type-2 frame is cut after 48 data bytes and fails its checksum;
    // that switches to B, and the rest of it holds no head.
    listener.log.clear();
    feed(frame(2, true));
    EXPECT_EQ(listener.log, "start48 bad2A ");
    EXPECT_EQ(lengths(), (std::array{42, 56, 63, 57}));

    listener.log.clear();
    listener.frames.clear();
    feed(frame(2, true, 9));
    feed(frame(3, true, 9));
    feed(frame(0));
    EXPECT_EQ(listener.log, "start60 good2B start54 good3B start39 good0B ");
    ASSERT_EQ(listener.frames.size(), 3u);
    EXPECT_EQ(listener.frames[0].data, dataOf(2, true, 9));
    EXPECT_EQ(listener.frames[1].data, dataOf(3, true, 9));

    // Back in A a layout-A frame is read whole again.
    feed(withChecksumOffByOne(frame(1)));
    EXPECT_FALSE(receiver.layoutB());
    EXPECT_EQ(lengths(), (std::array{42, 56, 51, 53}));
    listener.log.clear();
    feed(frame(3));
    EXPECT_EQ(listener.log, "start50 good3A ");
}

// The serial layer may hand over the bytes in batches of any size; only their order matters.
class FrameReceiverChunkTest : public ::testing::TestWithParam<std::size_t> {};

const Bytes mixedStream = concat({
    {0x00, 0x12},
    frame(1, false, 3),
    frame(0, Bytes(39, 0x5A)),
    frame(2, false, 4),
    frame(3, false, 5),
    withChecksumOffByOne(frame(0)),
    frame(2, true, 6),
    {0xA5},
    frame(3, true, 7),
});

const char* const mixedStreamLog = "start53 good1A start39 good0A start48 good2A start50 good3A "
                                   "start39 bad0A start60 good2B start54 good3B ";

std::vector<Completed> framesOfWholeStream()
{
    FrameReceiver receiver;
    RecordingListener listener(receiver);
    receiver.setListener(&listener);
    receiver.feed(mixedStream);
    return listener.frames;
}

TEST_P(FrameReceiverChunkTest, SameFramesWhateverTheBatchSize)
{
    const std::size_t chunk = GetParam();
    FrameReceiver receiver;
    RecordingListener listener(receiver);
    receiver.setListener(&listener);
    std::size_t batches = 0;
    for (std::size_t at = 0; at < mixedStream.size(); at += chunk, ++batches)
        receiver.feed(std::span(mixedStream).subspan(at, std::min(chunk, mixedStream.size() - at)));

    EXPECT_EQ(listener.log, mixedStreamLog);
    EXPECT_EQ(listener.frames, framesOfWholeStream());
    ASSERT_EQ(listener.frames.size(), 7u);
    EXPECT_EQ(listener.frames[0].data, dataOf(1, false, 3));
    EXPECT_EQ(listener.frames[1].data, Bytes(39, 0x5A));
    EXPECT_EQ(listener.frames[3].data, dataOf(3, false, 5));
    EXPECT_EQ(listener.frames[5].data, dataOf(2, true, 6));
    EXPECT_EQ(listener.frames[6].data, dataOf(3, true, 7));
    EXPECT_EQ(listener.stored.size(), batches) << "one progress report per batch";
    EXPECT_EQ(listener.lastStored(), 0) << "the stream ends with a checksum";
    // Each frame is told of with its checksum byte counted, wherever a batch ends.
    EXPECT_EQ(listener.takenWhenCompleted,
              (std::vector<std::uint64_t>{58, 100, 151, 204, 246, 309, 367}));
    EXPECT_EQ(receiver.bytesTaken(), mixedStream.size());
}

INSTANTIATE_TEST_SUITE_P(BatchSizes, FrameReceiverChunkTest,
                         ::testing::Values(1, 2, 3, 7, 41, 42, 43, 61, 64, 1000),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(FrameReceiverTest, ProgressIsReportedOncePerBatch)
{
    const Bytes f = frame(0);
    feed({0x11});
    feed(firstBytes(f, 12)); // head and 10 data bytes
    feed(Bytes(f.begin() + 12, f.begin() + 32));
    EXPECT_EQ(listener.stored, (std::vector<int>{0, 10, 30}));
    EXPECT_EQ(listener.log, "start39 ");

    // The rest of the frame, and the head of the next: the count is of the frame now assembled.
    feed(concat({Bytes(f.begin() + 32, f.end()), {0x5A, 0xA5, 0x01, 0x02}}));
    EXPECT_EQ(listener.lastStored(), 2);
    EXPECT_EQ(listener.log, "start39 good0A start39 ");

    const std::size_t reports = listener.stored.size();
    feed(Bytes{});
    EXPECT_EQ(listener.stored.size(), reports) << "an empty batch is no batch";
}

TEST_F(FrameReceiverTest, TimeoutDropsPartialFrame)
{
    const Bytes f = frame(0);
    feed(firstBytes(f, 20));
    receiver.resetOnTimeout();
    EXPECT_EQ(receiver.reception().recvState, 0);
    EXPECT_EQ(receiver.reception().recvCount, 0);

    feed(f);
    EXPECT_EQ(listener.log, "start39 start39 good0A ");
    ASSERT_EQ(listener.frames.size(), 1u);
    EXPECT_EQ(listener.frames[0].data, dataOf(0, false, 1));
    EXPECT_EQ(listener.lastStored(), 0);
}

TEST_F(FrameReceiverTest, StartDropsPartialFrame)
{
    const Bytes f = frame(1);
    feed(firstBytes(f, 30));
    receiver.resetToIdle();
    feed(f);
    EXPECT_EQ(listener.log, "start53 start53 good1A ");
}

TEST_F(FrameReceiverTest, DataBytesMarkLineActivity)
{
    feed({0x00, 0x3C, 0xC3});
    EXPECT_FALSE(receiver.takeActivity()) << "garbage and a head are no data";
    feed({0x01});
    EXPECT_TRUE(receiver.takeActivity());
    EXPECT_FALSE(receiver.takeActivity()) << "taking the mark clears it";
}

TEST(FrameReceiverNoListenerTest, FramesWithoutAnyone)
{
    FrameReceiver receiver;
    receiver.feed(withChecksumOffByOne(frame(0)));
    EXPECT_TRUE(receiver.layoutB());

    // A listener that goes away leaves the receiver silent, not dangling.
    {
        RecordingListener listener(receiver);
        receiver.setListener(&listener);
        receiver.feed(frame(0));
        EXPECT_EQ(listener.log, "start39 good0B ");
        receiver.setListener(nullptr);
    }
    receiver.feed(frame(1));
    EXPECT_EQ(receiver.reception().recvState, 0);
}
