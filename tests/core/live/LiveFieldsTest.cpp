/*
 * Checks the outdoor and indoor field tables of the live view against records whose members all
 * hold different values. Each row must have a unique name, and each integer row must read a value
 * no other integer row reads, so a row pointing at the wrong member shows up as a duplicate. A
 * separate test holds fourWayValve to a flag row reading 1.
 */
#include "live/LiveFields.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace kz;

namespace {

// Every member gets a value of its own, so a row that reads the wrong member shows as a
// duplicate value.
LiveRecord distinctRecord()
{
    LiveRecord r;
    std::int16_t next = 1;
    for (std::int16_t* value :
         {&r.outdoorMode, &r.outdoorDiagCode, &r.fanState, &r.outputFreq, &r.runFreq, &r.Tao, &r.Te,
          &r.Ts, &r.Td, &r.Tc, &r.Tmave, &r.Toci, &r.Tc2ave, &r.Fin, &r.Idc, &r.Imtr, &r.Tc2max,
          &r.highPressure, &r.lowPressure})
        *value = next++;
    // The two time members continue the numbering after the 19 int16 members, so their values are
    // unique too.
    r.compStateTime = next++;
    r.defrostAccumTime = next++;
    return r;
}

IndoorRecord distinctUnit()
{
    IndoorRecord u;
    u.HP = 101;
    u.RunMode = 102;
    u.Pcode = 103;
    u.DiagCode = 104;
    u.Tm = 105;
    u.Tc2 = 106;
    u.Tc1 = 107;
    u.Tai = 108;
    u.Tset = 109;
    u.FanSpeed = 110;
    u.PMVtar = 111;
    u.PMVrun = 112;
    return u;
}

template <typename Record>
void expectEachRowReadsItsOwnMember(std::span<const LiveField<Record>> fields, const Record& record)
{
    std::set<std::string> names;
    std::set<std::int64_t> values;
    for (const auto& field : fields) {
        EXPECT_TRUE(names.insert(field.name).second) << "name listed twice: " << field.name;
        // Flag rows are skipped because they can only read 0 or 1, and several would collide.
        if (field.kind == LiveField<Record>::Kind::Integer)
            EXPECT_TRUE(values.insert(field.read(record)).second)
                << field.name << " reads a member another row reads too";
    }
}

} // namespace

TEST(LiveFieldsTest, EachOutdoorRowReadsItsOwnMember)
{
    expectEachRowReadsItsOwnMember(LiveFields::outdoor(), distinctRecord());
}

TEST(LiveFieldsTest, EachIndoorRowReadsItsOwnMember)
{
    expectEachRowReadsItsOwnMember(LiveFields::indoor(), distinctUnit());
}

TEST(LiveFieldsTest, FlagsReadAsFlags)
{
    LiveRecord r;
    r.fourWayValve = true;
    for (const auto& field : LiveFields::outdoor()) {
        if (std::strcmp(field.name, "fourWayValve") == 0) {
            EXPECT_EQ(field.kind, LiveField<LiveRecord>::Kind::Flag);
            EXPECT_EQ(field.read(r), 1);
        }
    }
}
