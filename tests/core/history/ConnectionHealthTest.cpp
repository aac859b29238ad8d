#include "history/ConnectionHealth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

using namespace kz;
using State = ConnectionHealth::State;

namespace {

constexpr int watchdog = 1000;

// A line seen for a while: frames spread evenly over [from, to), every n-th one bad, each frame
// 50 bytes; then the indicator is read at `at`.
struct HealthCase {
    std::string name;
    int frames;
    int badEvery; // 0: none bad
    qint64 from;
    qint64 to;
    qint64 at;
    State state;
    int good;
    int bad;
};

std::ostream& operator<<(std::ostream& out, const HealthCase& c)
{
    return out << c.name;
}

class ConnectionHealthCases : public testing::TestWithParam<HealthCase> {};

TEST_P(ConnectionHealthCases, StateAndCounts)
{
    const HealthCase& c = GetParam();
    ConnectionHealth health(watchdog);
    health.opened(QStringLiteral("COM1 (/dev/ttyUSB0)"), 0);
    for (int i = 0; i < c.frames; ++i) {
        const qint64 t = c.from + (c.to - c.from) * i / std::max(c.frames, 1);
        health.bytesReceived(50, t);
        health.frameChecked(c.badEvery == 0 || (i + 1) % c.badEvery != 0, false, t);
    }
    EXPECT_EQ(health.state(c.at), c.state);
    EXPECT_EQ(health.goodFrames(c.at), c.good);
    EXPECT_EQ(health.badFrames(c.at), c.bad);
}

INSTANTIATE_TEST_SUITE_P(
    Line, ConnectionHealthCases,
    testing::Values(
        HealthCase{"waiting for the first frame", 0, 0, 0, 0, 900, State::off, 0, 0},
        HealthCase{"silent past the watchdog", 0, 0, 0, 0, 1001, State::red, 0, 0},
        HealthCase{"all good", 100, 0, 0, 40000, 40000, State::green, 100, 0},
        // 4 of 100 bad is under 5 %; 5 of 100 is not.
        HealthCase{"just under the limit", 100, 25, 0, 40000, 40000, State::green, 96, 4},
        HealthCase{"at the limit", 100, 20, 0, 40000, 40000, State::yellow, 95, 5},
        HealthCase{"good frames stopped", 100, 0, 0, 40000, 41500, State::red, 100, 0},
        // A third of the frames fail on a noisy line: the line is there, the frames are not.
        HealthCase{"noisy line", 300, 3, 0, 30000, 30000, State::yellow, 200, 100},
        HealthCase{"bytes but no good frame", 30, 1, 0, 3000, 3000, State::yellow, 0, 30},
        // Frames older than a minute no longer count: the bad ones were all early.
        HealthCase{"old frames leave the minute", 120, 0, 0, 119000, 119000, State::green, 59, 0}),
    [](const testing::TestParamInfo<HealthCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The colour follows the last seconds: a line that came clean is green again within them, while
// the minute's counts still show what happened.
TEST(ConnectionHealthTest, CleanLineTurnsGreenWithinSeconds)
{
    ConnectionHealth health(watchdog);
    health.opened(QStringLiteral("COM1"), 0);
    for (int i = 0; i < 10; ++i)
        health.frameChecked(false, false, i * 100);
    health.frameChecked(true, true, 1000);
    EXPECT_EQ(health.state(1000), State::yellow);
    EXPECT_TRUE(health.text(1000).contains(ConnectionHealth::cableAdvice()));
    qint64 t = 1500;
    for (; t <= 5000; t += 500)
        health.frameChecked(true, true, t);
    EXPECT_EQ(health.state(5000), State::yellow);
    for (; t <= 12000; t += 500)
        health.frameChecked(true, true, t);
    EXPECT_EQ(health.state(12000), State::green);
    EXPECT_EQ(health.badFrames(12000), 10);
    for (; t <= 70000; t += 500)
        health.frameChecked(true, true, t);
    EXPECT_EQ(health.state(70000), State::green);
    EXPECT_EQ(health.badFrames(70000), 0);
    EXPECT_TRUE(health.text(70000).contains(QStringLiteral("layout B")));
}

TEST(ConnectionHealthTest, BytesPerSecondAreThoseOfTheLastWholeSecond)
{
    ConnectionHealth health(watchdog);
    health.opened(QStringLiteral("COM1"), 0);
    health.bytesReceived(60, 1100);
    health.bytesReceived(60, 1900);
    health.bytesReceived(30, 2100);
    EXPECT_EQ(health.bytesPerSecond(1999), 0);
    EXPECT_EQ(health.bytesPerSecond(2500), 120);
    EXPECT_EQ(health.bytesPerSecond(3500), 30);
    EXPECT_EQ(health.bytesPerSecond(5000), 0);
    EXPECT_TRUE(health.text(2500).startsWith(QStringLiteral("COM1 | 120 B/s")))
        << health.text(2500).toStdString();
}

// The dimming follows the last good frame, across a reopen; the colour after a reopen waits for
// a frame of the new line.
TEST(ConnectionHealthTest, StaleValuesAndReopen)
{
    ConnectionHealth health(watchdog);
    EXPECT_FALSE(health.valuesStale(5000)); // nothing shown yet, nothing to dim
    health.opened(QStringLiteral("COM1"), 0);
    health.frameChecked(true, false, 500);
    EXPECT_FALSE(health.valuesStale(1500));
    EXPECT_TRUE(health.valuesStale(1501));
    health.closed();
    EXPECT_EQ(health.state(1600), State::off);
    EXPECT_TRUE(health.text(1600).contains(QStringLiteral("closed")));
    health.opened(QStringLiteral("COM1"), 10000);
    EXPECT_EQ(health.state(10500), State::off);
    EXPECT_TRUE(health.valuesStale(10500));
    EXPECT_EQ(health.state(11001), State::red);
    health.frameChecked(true, false, 11100);
    EXPECT_EQ(health.state(11200), State::green);
    EXPECT_FALSE(health.valuesStale(11200));
}

TEST(ConnectionHealthTest, AgeTexts)
{
    EXPECT_EQ(ConnectionHealth::ageText(400), QStringLiteral("0.4 s"));
    EXPECT_EQ(ConnectionHealth::ageText(42000), QStringLiteral("42 s"));
    EXPECT_EQ(ConnectionHealth::ageText(600000), QStringLiteral("10 min"));
    EXPECT_EQ(ConnectionHealth::ageText(-5), QStringLiteral("0.0 s"));
}

} // namespace
