/*
 * Tests FrameDecoders::decode, which reads one frame type's data bytes from a FrameStore into a
 * LiveRecord, keeps some bytes in the store, and reports whether the clock should restart.
 * storeWith builds a store holding only the chosen frame, all zero except the bytes named by their
 * 1-based Dk index, in layout A (four indoor slots) or layout B (five). Types 0 and 1 carry
 * outdoor fields, type 2 indoor status and valve bytes, and type 3 indoor sensor bytes. Each
 * indoor unit has eight bytes per frame; record.unit counts units from 1.
 */
#include "live/FrameDecoders.h"
#include "link/FrameFormat.h"
#include "live/FrameStore.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace kz;

namespace {

// A store holding one frame of the given type whose data bytes Dk are set from a map.
FrameStore storeWith(int type, const std::map<int, std::uint8_t>& bytes, bool layoutB = false)
{
    FrameStore store;
    store.layoutB = layoutB;
    // One status slot and one sensor slot per indoor unit: four in layout A, five in layout B.
    store.indoorStatusBytes.assign(layoutB ? 5 : 4, {});
    store.indoorSensorBytes.assign(layoutB ? 5 : 4, {});
    auto& data = store.frameData[static_cast<std::size_t>(type)];
    // The frame's data is sized by FrameFormat::dataLength for its type and layout and starts all
    // zero.
    data.assign(static_cast<std::size_t>(FrameFormat::dataLength(type, layoutB)), 0);
    for (const auto& [k, v] : bytes)
        data.at(static_cast<std::size_t>(k - 1)) = v;
    return store;
}

} // namespace

struct OutdoorCase {
    const char* name;
    int type;
    std::map<int, std::uint8_t> bytes;
    std::function<int(const LiveRecord&)> field;
    int expected;
};

void PrintTo(const OutdoorCase& c, std::ostream* os)
{
    *os << c.name;
}

class OutdoorFieldTest : public ::testing::TestWithParam<OutdoorCase> {};

TEST_P(OutdoorFieldTest, Decodes)
{
    const auto& c = GetParam();
    FrameStore store = storeWith(c.type, c.bytes);
    LiveRecord record;
    FrameDecoders::decode(c.type, store, record);
    EXPECT_EQ(c.field(record), c.expected);
}

// Casts the chosen field to int, so one table can compare fields of different types with an int.
#define FIELD(f) [](const LiveRecord& r) { return static_cast<int>(r.f); }

// Some cases also set bytes the field must not read, such as D12 beside fan state in D15 and D23
// beside output frequency in D24. Temperatures are the raw byte minus 64: 0x40 gives 0, 60 gives
// -4 and 0xFF gives 191. Two-byte times put the low byte first, so 0x10 then 0x0E gives 0x0E10 =
// 3600. Imtr is the byte halved, with halves going to the even neighbour: 25 gives 12, 27 gives 14
// and 255 gives 128.
INSTANTIATE_TEST_SUITE_P(
    Frames, OutdoorFieldTest,
    ::testing::Values(
        OutdoorCase{"ModeDry", 0, {{14, 3}}, FIELD(outdoorMode), 3},
        OutdoorCase{"FanState", 0, {{15, 4}, {12, 9}}, FIELD(fanState), 4},
        OutdoorCase{"ForcedRunBit3", 0, {{6, 0x08}}, FIELD(forcedRun), 1},
        OutdoorCase{"RatedRunBit2", 0, {{6, 0x04}}, FIELD(ratedRun), 1},
        OutdoorCase{"RatedRunNotBit3", 0, {{6, 0x08}}, FIELD(ratedRun), 0},
        OutdoorCase{"PtcBit2", 0, {{5, 0x04}}, FIELD(ptcOn), 1},
        OutdoorCase{"FourWayBit3", 0, {{5, 0x08}}, FIELD(fourWayValve), 1},
        OutdoorCase{"HeaterBit5", 0, {{5, 0x20}}, FIELD(heaterOn), 1},
        OutdoorCase{"SprayBit7", 0, {{5, 0x80}}, FIELD(sprayValve), 1},
        OutdoorCase{"OxygenBitIsNoValve", 0, {{5, 0x40}}, FIELD(sprayValve), 0},
        OutdoorCase{"OutputFreq", 0, {{24, 61}, {23, 70}}, FIELD(outputFreq), 61},
        OutdoorCase{"RunFreq", 0, {{25, 58}}, FIELD(runFreq), 58},
        OutdoorCase{"DiagCode", 0, {{31, 9}, {30, 1}}, FIELD(outdoorDiagCode), 9},
        OutdoorCase{"CompStateTime3600", 0, {{32, 0x10}, {33, 0x0E}}, FIELD(compStateTime), 3600},
        OutdoorCase{
            "CompStateTimeFullWord", 0, {{32, 0xFF}, {33, 0xFF}}, FIELD(compStateTime), 65535},
        OutdoorCase{"DefrostTime", 0, {{34, 0x3C}, {35, 0x01}}, FIELD(defrostAccumTime), 316},
        OutdoorCase{"TempZero", 1, {{33, 0x40}}, FIELD(Tao), 0},
        OutdoorCase{"TempLowest", 1, {{33, 0x00}}, FIELD(Tao), -64},
        OutdoorCase{"Temp63", 1, {{33, 0x7F}}, FIELD(Tao), 63},
        OutdoorCase{"TempHighest", 1, {{36, 0xFF}}, FIELD(Td), 191},
        OutdoorCase{"Te", 1, {{34, 60}}, FIELD(Te), -4},
        OutdoorCase{"Ts", 1, {{35, 70}}, FIELD(Ts), 6},
        OutdoorCase{"Tc", 1, {{37, 104}}, FIELD(Tc), 40},
        OutdoorCase{"Tmave", 1, {{38, 100}}, FIELD(Tmave), 36},
        OutdoorCase{"Toci", 1, {{40, 90}}, FIELD(Toci), 26},
        OutdoorCase{"Tc2ave", 1, {{43, 75}}, FIELD(Tc2ave), 11},
        OutdoorCase{"Fin", 1, {{29, 120}}, FIELD(Fin), 56},
        OutdoorCase{"IdcRaw", 1, {{31, 37}}, FIELD(Idc), 37},
        OutdoorCase{"ImtrHalfDown", 1, {{28, 25}}, FIELD(Imtr), 12},
        OutdoorCase{"ImtrHalfUp", 1, {{28, 27}}, FIELD(Imtr), 14},
        OutdoorCase{"ImtrEven", 1, {{28, 26}}, FIELD(Imtr), 13},
        OutdoorCase{"ImtrOne", 1, {{28, 1}}, FIELD(Imtr), 0},
        OutdoorCase{"ImtrTop", 1, {{28, 255}}, FIELD(Imtr), 128},
        OutdoorCase{"Tc2maxLayoutA", 3, {{50, 100}}, FIELD(Tc2max), 36}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDecodersTest, Type0AsksForClockRestart)
{
    FrameStore store = storeWith(0, {});
    LiveRecord record;
    // Only type 0 asks for the clock to restart.
    EXPECT_TRUE(FrameDecoders::decode(0, store, record).restartClock);
    EXPECT_FALSE(FrameDecoders::decode(1, store, record).restartClock);
}

struct StatusCase {
    std::uint8_t byte2;
    bool unitOn;
    int runMode; // expected after a unit that was in heat (2)
    int tset;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << "status byte 2 = " << int(c.byte2);
}

class IndoorStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(IndoorStatusTest, StatusByte2)
{
    const auto& c = GetParam();
    FrameStore store = storeWith(2, {{8 + 3, c.byte2}}); // unit B, status byte 2
    LiveRecord record;
    // Preset to heat, so a byte with no usable mode shows whether the old mode is kept.
    record.unit(2).RunMode = 2;
    FrameDecoders::decode(2, store, record);
    EXPECT_EQ(record.unit(2).UnitOn, c.unitOn);
    EXPECT_EQ(record.unit(2).RunMode, c.runMode);
    EXPECT_EQ(record.unit(2).Tset, c.tset);
}

// Bit 7 turns the unit on. Bits 4 to 6 pick the mode: 0x20 cool, 0x40 heat, 0x30 dry, 0x10 fan,
// 0x00 auto and 0x50 none. The low nibble plus 16 is Tset, so 7 gives 23 and 0xF gives 31. With
// bit 7 clear, 0x27 leaves the mode at heat.
INSTANTIATE_TEST_SUITE_P(Modes, IndoorStatusTest,
                         ::testing::Values(StatusCase{0xA7, true, 1, 23},   // cool
                                           StatusCase{0xD7, true, 0, 23},   // 0x50: no known mode
                                           StatusCase{0x27, false, 2, 23},  // off: mode kept
                                           StatusCase{0xC0, true, 2, 16},   // heat
                                           StatusCase{0xBF, true, 3, 31},   // dry
                                           StatusCase{0x90, true, 4, 16},   // fan
                                           StatusCase{0x80, true, 5, 16})); // auto

TEST(FrameDecodersTest, IndoorStatusFieldsAndValvesLayoutA)
{
    // Unit C (u = 2): status bytes D17..D24; valves at D(8*4 + 4*2 + 1) = D41.
    FrameStore store = storeWith(2, {{17 + 3, 0x5B}, // P code 5, capacity code 11 -> 50
                                     {17 + 5, 0xD0}, // fan high, health on
                                     {17 + 7, 13},   // diag code
                                     {41, 0x2C},     // PMVrun low
                                     {42, 0x01},     // PMVrun high -> 300
                                     {43, 0xFF},     // forced opening: not in the record
                                     {45, 0xFF},     // unit D: a full word must not wrap
                                     {46, 0xFF}});
    LiveRecord record;
    FrameDecoders::decode(2, store, record);
    const IndoorRecord& c = record.unit(3);
    EXPECT_EQ(c.Pcode, 5);
    EXPECT_EQ(c.HP, 50);
    EXPECT_EQ(c.FanSpeed, 3);
    EXPECT_TRUE(c.HealthOn);
    EXPECT_EQ(c.DiagCode, 13);
    // 0x2C plus 0x01 times 256 gives 300.
    EXPECT_EQ(c.PMVrun, 300);
    EXPECT_EQ(record.unit(4).PMVrun, 65535);
    // Unit B has no valve bytes set, so its PMVrun stays 0.
    EXPECT_EQ(record.unit(2).PMVrun, 0);
    // Decoding copies the unit's status bytes into the store, so unit C's byte 3 reads 0x5B there.
    EXPECT_EQ(store.indoorStatusBytes[2][3], 0x5B);
}

TEST(FrameDecodersTest, LayoutANeverTouchesUnitE)
{
    FrameStore store = storeWith(2, {{17 + 3, 0x5B}});
    LiveRecord record;
    record.unit(5).HP = 99;
    record.unit(5).PMVrun = 7;
    FrameDecoders::decode(2, store, record);
    store = storeWith(3, {{8 * 3 + 3, 100}});
    FrameDecoders::decode(3, store, record);
    // Neither the status frame nor the sensor frame in layout A changes any of unit E's values.
    EXPECT_EQ(record.unit(5).HP, 99);
    EXPECT_EQ(record.unit(5).PMVrun, 7);
    EXPECT_EQ(record.unit(5).Tai, 0);
}

TEST(FrameDecodersTest, LayoutBFifthUnitValvesAndPulses)
{
    // Unit E (u = 4): status D33..D40; valves start at D(8*5 + 4*4 + 1) = D57.
    FrameStore store = storeWith(2, {{33 + 3, 0x0F}, {57, 0x90}, {58, 0x01}}, true);
    LiveRecord record;
    FrameDecoders::decode(2, store, record);
    // Status byte 0x0F gives a capacity of 150, and valve bytes 0x90 then 0x01 give 0x0190 = 400.
    EXPECT_EQ(record.unit(5).HP, 150);
    EXPECT_EQ(record.unit(5).PMVrun, 400);

    // Unit E's sensor bytes start at D33, so its Tai is D35: 80 gives 16. In layout B, Tc2max
    // comes from D53 (70 gives 6) and the fan pulse count from D51, while D50, which layout A
    // reads for Tc2max, is ignored.
    store = storeWith(3, {{32 + 3, 80}, {51, 8}, {53, 70}, {50, 99}}, true);
    FrameDecoders::decode(3, store, record);
    EXPECT_EQ(record.unit(5).Tai, 16);
    EXPECT_EQ(record.Tc2max, 6);
    EXPECT_EQ(store.fanPulsesPerRev, 8);
}

TEST(FrameDecodersTest, IndoorSensorFields)
{
    // Unit A sensor bytes D1..D8.
    FrameStore store = storeWith(
        3, {{1 + 2, 88}, {1 + 3, 50}, {1 + 4, 60}, {1 + 5, 0x64}, {1 + 6, 70}, {1 + 7, 0x01}});
    LiveRecord record;
    FrameDecoders::decode(3, store, record);
    const IndoorRecord& a = record.unit(1);
    // D3 gives Tai 88 - 64 = 24, D4 gives Tc2 -14, D5 gives Tc1 -4 and D7 gives Tm 6, each the raw
    // byte minus 64.
    EXPECT_EQ(a.Tai, 24);
    EXPECT_EQ(a.Tc2, -14);
    EXPECT_EQ(a.Tc1, -4);
    EXPECT_EQ(a.PMVtar, 201);
    EXPECT_EQ(a.Tm, 6);
    EXPECT_EQ(store.fanPulsesPerRev, 12); // layout A keeps the engineer's choice
}
