/*
 * Tests that CaptureReplay hands on the bytes of a capture as an injected clock reaches each
 * byte's due time. The due times come from the marks of a times file beside the capture or,
 * without a usable one, from a line time of 120 bytes a second. Each test sets the clock through
 * setClock and calls tick() itself, so no real timer runs, and a received handler drains
 * readAll(). Further tests cover pausing, bounded slices, a huge times file and a missing capture.
 */
#include "history/CaptureReplay.h"
#include "history/CaptureFile.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kz;

namespace {

// One replay scenario: the times file written beside the twelve capture bytes, a speed factor, and
// pairs of clock offset and total bytes expected by then.
struct ReplayCase {
    const char* name;
    QByteArray times; // empty: no times file
    // Divides the due times: at 60 the mark at 1000 ms falls at about 16.7 ms, so 16 ms still
    // shows 4 bytes and 17 ms shows 8.
    int speed;
    // Bytes handed on after each step of the clock, in milliseconds.
    std::vector<std::pair<qint64, qint64>> handedOnAt;
};

// Twelve distinct bytes, so each case can count exactly how many have been handed on, and every
// case must end with all of them.
const QByteArray bytes12 = "0123456789AB";

std::ostream& operator<<(std::ostream& out, const ReplayCase& c)
{
    return out << c.name;
}

class CaptureReplayTest : public ::testing::TestWithParam<ReplayCase> {
protected:
    QTemporaryDir dir;
    // Starts at 1000 rather than 0, so the replay has to measure due times from the moment of
    // start() and not from clock zero.
    qint64 now = 1000;
    QString path() const { return dir.filePath(QStringLiteral("c.kzcap")); }

    void write(const QString& name, const QByteArray& data)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
};

TEST_P(CaptureReplayTest, HandsOnTheBytesWhenTheirTimeComes)
{
    const ReplayCase& c = GetParam();
    write(path(), bytes12);
    if (!c.times.isEmpty())
        write(CaptureFile::timesPath(path()), c.times);

    CaptureReplay replay;
    replay.setClock([this] { return now; });
    QByteArray handedOn;
    QObject::connect(&replay, &CaptureReplay::received, [&] { handedOn += replay.readAll(); });
    int finished = 0;
    QObject::connect(&replay, &CaptureReplay::finished, [&finished] { ++finished; });
    QString error;
    ASSERT_TRUE(replay.open(path(), &error)) << error.toStdString();
    replay.setSpeed(c.speed);
    replay.start();
    // Each step sets the clock to a fixed offset after start and ticks once; counts are
    // cumulative, so in "times" 4 bytes are out at 0 ms and still 4 at 999 ms, since byte 4 is
    // marked at 1000 ms.
    for (const auto& [clockMs, expected] : c.handedOnAt) {
        now = 1000 + clockMs;
        replay.tick();
        EXPECT_EQ(handedOn.size(), expected) << "at " << clockMs << " ms";
    }
    EXPECT_EQ(handedOn, bytes12);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(replay.isFinished()) << "finished, and still loaded until stopped";
}

// In "damagedTimes" only the marks 0 0 and 4 500 survive, so 4 bytes wait until 500 ms. In
// "notATimesFile" the wrong header sends the replay to line time, where byte n is due at n × 1000
// / 120 ms: 1 byte at 0 ms, and byte 11 (about 91.7 ms) is due by 100 ms.
INSTANTIATE_TEST_SUITE_P(
    Captures, CaptureReplayTest,
    ::testing::Values(
        ReplayCase{"times",
                   "kzcap-times 1\n0 0\n4 1000\n8 3000\n",
                   1,
                   {{0, 4}, {999, 4}, {1000, 8}, {2999, 8}, {3000, 12}}},
        ReplayCase{"timesAt60",
                   "kzcap-times 1\n0 0\n4 1000\n8 3000\n",
                   60,
                   {{0, 4}, {16, 4}, {17, 8}, {50, 12}}},
        // 120 bytes a second: byte n at n/120 s.
        ReplayCase{"lineTime", {}, 1, {{0, 1}, {10, 2}, {50, 7}, {100, 12}}},
        ReplayCase{"lineTimeAt10", {}, 10, {{0, 1}, {5, 7}, {10, 12}}},
        // A cut-off last line, a line past the end and a time going back are dropped.
        ReplayCase{"damagedTimes",
                   "kzcap-times 1\n0 0\nrubbish\n4 500\n6 100\n50 900\n8 20",
                   1,
                   {{0, 4}, {499, 4}, {500, 12}}},
        ReplayCase{"notATimesFile", "something else\n0 0\n", 1, {{0, 1}, {100, 12}}},
        // A damaged time cannot stall the replay: a pause lasts 10 s at most.
        ReplayCase{"endlessPause",
                   "kzcap-times 1\n0 0\n4 9223372036854775807\n8 9223372036854775807\n",
                   1,
                   {{0, 4}, {9999, 4}, {10000, 12}}},
        // A mark within 5 ms of the one before changes no tick: it is merged.
        ReplayCase{
            "closeMarks", "kzcap-times 1\n0 0\n4 3\n8 1000\n", 1, {{0, 8}, {999, 8}, {1000, 12}}}),
    [](const auto& info) { return std::string(info.param.name); });

// On line time, byte 3 is due at exactly 25 ms, so position is 4. While paused the timer stops and
// a tick at 5000 moves nothing. After start() the 4975 ms paused do not count, so at 5010 the
// replay stands at 35 ms, and byte 4, due at about 33.3 ms, makes position 5.
TEST(CaptureReplayPause, ThePausedClockStandsStill)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.kzcap"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes12);
    file.close();

    qint64 now = 0;
    CaptureReplay replay;
    replay.setClock([&now] { return now; });
    ASSERT_TRUE(replay.open(path, nullptr));
    replay.start();
    EXPECT_TRUE(replay.tickTimer().isActive());
    now = 25;
    replay.tick();
    EXPECT_EQ(replay.position(), 4);
    replay.pause();
    EXPECT_TRUE(replay.isPaused());
    EXPECT_FALSE(replay.tickTimer().isActive());
    now = 5000;
    replay.tick();
    EXPECT_EQ(replay.position(), 4);
    replay.start();
    now = 5010;
    replay.tick();
    EXPECT_EQ(replay.position(), 5);
}

// A times file that says everything is due at once: each tick hands on one bounded slice, read
// from the file, and the window gets the control back in between.
TEST(CaptureReplaySlices, EverythingDueAtOnceComesInBoundedSlices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.kzcap"));
    // Three full slices and five bytes over; the pattern i × 7 makes a slice that is out of order
    // or repeated show in the final comparison.
    QByteArray bytes(3 * CaptureReplay::maxSlice + 5, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QFile times(CaptureFile::timesPath(path));
    ASSERT_TRUE(times.open(QIODevice::WriteOnly));
    times.write("kzcap-times 1\n0 0\n");
    times.close();

    CaptureReplay replay;
    replay.setClock([] { return 0; });
    QList<qsizetype> slices;
    QByteArray handedOn;
    QObject::connect(&replay, &CaptureReplay::received, [&] {
        const QByteArray slice = replay.readAll();
        slices << slice.size();
        handedOn += slice;
    });
    ASSERT_TRUE(replay.open(path, nullptr));
    replay.start();
    // Five ticks for four slices: the fifth finds nothing left and hands on nothing, so the list
    // ends with the short slice.
    for (int i = 0; i < 5; ++i)
        replay.tick();
    EXPECT_EQ(slices, (QList<qsizetype>{CaptureReplay::maxSlice, CaptureReplay::maxSlice,
                                        CaptureReplay::maxSlice, 5}));
    EXPECT_EQ(handedOn, bytes);
}

// Only the start of a huge times file is read; the bytes after its last mark come on line time.
TEST(CaptureTiming, AHugeTimesFileIsReadInPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.kzcap"));
    QFile times(CaptureFile::timesPath(path));
    ASSERT_TRUE(times.open(QIODevice::WriteOnly));
    times.write("kzcap-times 1\n0 0\n10 500\n");
    // These newlines push the mark for byte 600 past the part that is read, so only the first two
    // marks are kept and cut is set.
    times.write(QByteArray(CaptureFile::maxTimesFileBytes, '\n'));
    times.write("600 100000\n");
    times.close();

    const CaptureFile::Timing timing = CaptureFile::readTiming(path, 1000);
    EXPECT_TRUE(timing.cut);
    ASSERT_EQ(timing.marks.size(), 2u);
    // Byte 9 lies before the mark for byte 10, so it takes the time of mark 0, which is 0 ms, and
    // is not spread between the marks.
    EXPECT_EQ(CaptureFile::arrivalMs(timing, 9), 0);
    EXPECT_EQ(CaptureFile::arrivalMs(timing, 10), 500);
    EXPECT_EQ(CaptureFile::arrivalMs(timing, 130), 500 + 1000) << "120 bytes a second";
}

TEST(CaptureReplayOpen, AMissingCaptureIsRefusedWithAReason)
{
    CaptureReplay replay;
    QString error;
    EXPECT_FALSE(replay.open(QStringLiteral("/nonexistent/none.kzcap"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(replay.isActive());
}

} // namespace
