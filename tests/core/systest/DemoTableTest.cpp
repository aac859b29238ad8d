/*
 * Checks the built-in demo table: which slots of which rows may hold nonzero values, and how
 * loading one row into a live record overwrites the fields its slots feed, leaves other fields
 * alone and copies unit D's readings into unit E.
 */
#include "systest/DemoTable.h"

#include <gtest/gtest.h>

#include <set>

namespace kz {
namespace {

TEST(DemoTableContents, OnlyTheListedSlotsOfTheFirstFiveRowsCarryValues)
{
    struct Span {
        int first, last;
    };
    std::set<int> filled;
    // Only slots in these spans may carry a value, and only in rows 1 to 5; slots 11 to 13, 20,
    // 30, 40, 50 and 57 up to slotCount must read zero in every row.
    for (const Span span :
         {Span{1, 10}, Span{14, 19}, Span{21, 29}, Span{31, 39}, Span{41, 49}, Span{51, 56}}) {
        for (int s = span.first; s <= span.last; ++s)
            filled.insert(s);
    }

    const DemoTable table;
    for (int row = 1; row <= DemoTable::rowCount; ++row) {
        for (int slot = 1; slot <= DemoTable::slotCount; ++slot) {
            // Only zeros are asserted, so a listed slot in rows 1 to 5 may still hold zero.
            if (row > 5 || !filled.contains(slot)) {
                EXPECT_EQ(table.value(slot, row), 0) << "slot " << slot << " row " << row;
            }
        }
    }
    EXPECT_EQ(table.value(95, 1), 0) << "operating mode off";
    EXPECT_EQ(table.value(26, 1), 13) << "P code of unit A";
}

TEST(DemoTableLoad, OverwritesTheFieldsOfItsSlotsAndMirrorsUnitDIntoE)
{
    LiveRecord record;
    record.outdoorMode = 1;
    record.compStateTime = 5000;
    record.unit(5).Tai = 99;
    record.unit(4).RunMode = 1;
    record.unit(1).HealthOn = true; // no slot feeds it

    DemoTable().loadStep(2, record);

    EXPECT_EQ(record.outdoorMode, 0);
    EXPECT_EQ(record.compStateTime, 0);
    EXPECT_EQ(record.Td, 91);
    EXPECT_EQ(record.runFreq, 84);
    EXPECT_EQ(record.unit(1).Tm, 10);
    EXPECT_EQ(record.unit(1).PMVrun, 264);
    EXPECT_EQ(record.unit(4).RunMode, 0);
    EXPECT_TRUE(record.unit(1).HealthOn);
    const IndoorRecord& d = record.unit(4);
    const IndoorRecord& e = record.unit(5);
    // E takes D's values, so the 99 written into E's Tai before loading is gone; E's P code is
    // checked against 13 rather than against D's.
    EXPECT_EQ(e.Tai, d.Tai);
    EXPECT_EQ(e.Tm, d.Tm);
    EXPECT_EQ(e.Pcode, 13);
    EXPECT_EQ(e.PMVrun, d.PMVrun);
}

} // namespace
} // namespace kz
