/*
 * Checks the pressure table lookup, which temperatures feed it in each outdoor mode, and the fan
 * speed computed from a pulse period.
 */
#include "live/LiveTables.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

using namespace kz;

TEST(LiveTablesTest, PressureLookupIsClamped)
{
    // -30 and 65 are the ends of the table: -35 and -1000 give the -30 value, and 70 gives the 65
    // value.
    const std::pair<int, int> cases[] = {{0, 704},   {40, 2332}, {-30, 172}, {65, 4164},
                                         {-35, 172}, {70, 4164}, {-5, 584},  {-1000, 172}};
    for (auto [t, kPa] : cases)
        EXPECT_EQ(pressureAt(t), kPa) << t;
}

TEST(LiveTablesTest, PressuresByMode)
{
    struct Case {
        int mode;
        int high;
        int low;
    };
    // Tmave 40, Te -5, Tc 70, Tc2ave -35; previous pressures 1 and 2.
    const Case cases[] = {{2, 2332, 584}, {1, 4164, 172}, {3, 4164, 172}, {0, 1, 2}, {4, 1, 2}};
    for (const auto& c : cases) {
        LiveRecord r;
        r.outdoorMode = static_cast<std::int16_t>(c.mode);
        r.Tmave = 40;
        r.Te = -5;
        r.Tc = 70;
        r.Tc2ave = -35;
        r.highPressure = 1;
        r.lowPressure = 2;
        updatePressures(r);
        EXPECT_EQ(r.highPressure, c.high) << "mode " << c.mode;
        EXPECT_EQ(r.lowPressure, c.low) << "mode " << c.mode;
    }
}

TEST(LiveTablesTest, FanSpeed)
{
    EXPECT_DOUBLE_EQ(fanSpeedRpm(1000, 12), 312.5);
    // A zero period or a zero pulse count gives 0.
    EXPECT_DOUBLE_EQ(fanSpeedRpm(0, 12), 0.0);
    EXPECT_DOUBLE_EQ(fanSpeedRpm(1000, 0), 0.0);
}
