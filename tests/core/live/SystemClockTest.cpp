/*
 * Checks SystemClock's two counters. reload copies the record's compStateTime into
 * compClockSeconds and its defrostAccumTime into defrostClockSeconds. Each tick with activity then
 * adds one second to a counter, but only when that counter's time in the record is set. Both
 * counters stop at the int32 maximum. format writes seconds as hours:minutes:seconds, with hours
 * not limited to two digits and negatives shown as zero.
 */
#include "live/SystemClock.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace kz;

TEST(SystemClockTest, TypeZeroReloadThenCountsOnlyWithActivity)
{
    LiveRecord record;
    record.compStateTime = 60;
    SystemClock clock;
    // Reload takes compStateTime as it is, 60 seconds, so one active tick gives 61, which formats
    // as 00:01:01.
    clock.reload(record);

    // The tick after the frame counts the second in which the frame itself arrived.
    clock.tick(record, true);
    EXPECT_EQ(SystemClock::format(clock.compClockSeconds), "00:01:01");

    // With activity false the counter holds, so two silent ticks leave it at 61.
    clock.tick(record, false);
    clock.tick(record, false);
    EXPECT_EQ(clock.compClockSeconds, 61) << "a silent line stops the clock";

    record.compStateTime = 3600;
    clock.reload(record);
    EXPECT_EQ(clock.compClockSeconds, 3600) << "each type-0 frame sets the clock exactly";
}

TEST(SystemClockTest, EachClockCountsOnlyWhenItsTimeIsSet)
{
    LiveRecord record;
    record.compStateTime = 0;
    record.defrostAccumTime = 5;
    SystemClock clock;
    clock.reload(record);

    // compStateTime is 0, so compClockSeconds stays at 0. defrostAccumTime is 5, so the one active
    // tick gives 5 + 1 = 6.
    clock.tick(record, true);
    EXPECT_EQ(clock.compClockSeconds, 0);
    EXPECT_EQ(clock.defrostClockSeconds, 6);
}

TEST(SystemClockTest, StopsAtTopInsteadOfWrapping)
{
    LiveRecord record;
    record.compStateTime = 1;
    record.defrostAccumTime = 1;
    SystemClock clock;
    // The counters are set directly at the maximum, with no reload. The record's times are
    // non-zero, so both counters would otherwise count.
    clock.compClockSeconds = std::numeric_limits<std::int32_t>::max();
    clock.defrostClockSeconds = std::numeric_limits<std::int32_t>::max();
    clock.tick(record, true);
    EXPECT_EQ(clock.compClockSeconds, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(clock.defrostClockSeconds, std::numeric_limits<std::int32_t>::max());
}

TEST(SystemClockTest, Format)
{
    // Hours neither wrap at 24 nor stop at two digits: 360000 s is 100 h, and 2147483647 s is
    // 596523 h with 847 s left, which is 14 min 7 s.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},
        {61, "00:01:01"},      {3599, "00:59:59"},
        {3600, "01:00:00"},    {359999, "99:59:59"},
        {360000, "100:00:00"}, {std::numeric_limits<std::int32_t>::max(), "596523:14:07"},
        {-1, "00:00:00"},      {std::numeric_limits<std::int32_t>::min(), "00:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SystemClock::format(seconds).toStdString(), text) << seconds;
}
