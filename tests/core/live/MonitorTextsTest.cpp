/*
 * Checks the texts of the monitor view. Each test pushes frames through the frame store and the
 * decoders as the live feed does, then into MonitorTexts, and compares the outdoor boxes Text2,
 * the indoor boxes Text4, the unit lamps, and the selected unit and its caption. Parameterized
 * suites cover single fields per frame type and layout, the lamp and selection rules, and the
 * selected unit's details and valve boxes. Plain tests cover clicks on units, the module kind
 * switch, clear, raw hex rows and captions. Bytes are named Dk, which is index k-1 of the stored
 * data.
 */
#include "live/MonitorTexts.h"

#include "QStringPrinting.h"

#include "link/FrameFormat.h"
#include "live/DiagnosticTexts.h"
#include "live/FrameDecoders.h"
#include "live/FrameStore.h"
#include "live/LiveRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

using namespace kz;

namespace {

using Lamp = MonitorTexts::Lamp;
using Bytes = std::map<int, std::uint8_t>; // data byte number Dk -> value

struct Frame {
    int type;
    Bytes bytes;
};

// A box by its array: Text2 (outdoor) or Text4 (indoor).
struct Box {
    bool indoor;
    int index;
};
constexpr Box T2(int i)
{
    return {false, i};
}
constexpr Box T4(int i)
{
    return {true, i};
}

// Frames go through the store and the decoders as the live feed hands them on, then to the
// texts, so the raw indoor bytes are where the decoders copy them.
class MonitorTextsFixture {
protected:
    // Switches the store to layout B, with the default pulse count, before any frame arrives, so
    // the case sees layout B sizes.
    void useLayoutB() { store.switchLayout(true, FrameStore::defaultPulsesPerRev); }

    void receive(int type, const Bytes& bytes)
    {
        // Starts from zeroed data of the current layout's size for the type, so unnamed bytes stay
        // 0 and a byte number beyond the layout throws from at().
        std::vector<std::uint8_t> data = FrameStore::dataBytes(type, store.layoutB);
        for (const auto& [k, value] : bytes)
            data.at(static_cast<std::size_t>(k - 1)) = value;
        store.storeFrame(type, data);
        // Same order as the feed: store first, then decode into the record; the texts then read
        // both.
        FrameDecoders::decode(type, store, record);
        monitor.frameDecoded(type, store, texts);
    }
    void receive(const std::vector<Frame>& frames)
    {
        for (const Frame& f : frames)
            receive(f.type, f.bytes);
    }

    QString text(Box box) const
    {
        // at() makes a box index out of range throw rather than read past the array.
        return box.indoor ? monitor.Text4.at(static_cast<std::size_t>(box.index))
                          : monitor.Text2.at(static_cast<std::size_t>(box.index));
    }

    FrameStore store;
    LiveRecord record;
    DiagnosticTexts texts;
    MonitorTexts monitor;
};

struct BoxCase {
    const char* name;
    bool layoutB;
    std::vector<Frame> frames;
    Box box;
    const char* expected;
};

// Gives each parameterized case its name in gtest output instead of a byte dump.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorBoxTest : public MonitorTextsFixture, public ::testing::TestWithParam<BoxCase> {};

TEST_P(MonitorBoxTest, ShowsTheField)
{
    const BoxCase& c = GetParam();
    if (c.layoutB)
        useLayoutB();
    receive(c.frames);
    EXPECT_EQ(text(c.box), QString::fromUtf8(c.expected));
}

constexpr bool A = false;
constexpr bool B = true;

// Type-0 fields, one box each. Time bytes are read low byte first: 0x0E0D is 3597 s (0:59:57) and
// 0xFFFF is 65535 s (18:12:15). The oil return time uses D38..D39 in heating (mode 2) and D36 in
// cooling, where 0x3C is 60 s. The fan period 0x03E8 is 1000: 312.5 rpm at 12 pulses per turn,
// three times that at layout B's 4. D3 bit 3 decides whether a start mode shows, and D8 bit 0
// picks hot or cold.
INSTANTIATE_TEST_SUITE_P(
    OutdoorState, MonitorBoxTest,
    ::testing::Values(
        BoxCase{"ModeCool", A, {{0, {{14, 1}}}}, T2(0), "制冷"},
        BoxCase{"ModeDry", A, {{0, {{14, 3}}}}, T2(0), "除湿"},
        BoxCase{"ModeFourIsOff", A, {{0, {{14, 4}}}}, T2(0), "关机"},
        BoxCase{"FanLevel", A, {{0, {{12, 3}}}}, T2(1), "3级"},
        BoxCase{"FanStopped", A, {{0, {{15, 0}}}}, T2(2), "停风"},
        BoxCase{"ShortenedRunBit4", A, {{0, {{6, 0x10}}}}, T2(5), "有"},
        BoxCase{"RatedRunNotBit3", A, {{0, {{6, 0x08}}}}, T2(4), "无"},
        BoxCase{"OxygenBit6", A, {{0, {{5, 0x40}}}}, T2(20), "开"},
        BoxCase{"SprayClear", A, {{0, {{5, 0x7F}}}}, T2(15), "关"},
        BoxCase{"UnloadingAlwaysOff", A, {{0, {{5, 0xFF}}}}, T2(14), "关"},
        BoxCase{"TargetStopped", A, {{0, {{23, 0}}}}, T2(6), "停机"},
        BoxCase{"RunningHz", A, {{0, {{25, 58}}}}, T2(8), "58Hz"},
        BoxCase{"CoilLimitOff", A, {{0, {{22, 0}}}}, T2(49), "禁止"},
        BoxCase{"Time0h59m57s", A, {{0, {{32, 0x0D}, {33, 0x0E}}}}, T2(21), "0:59:57"},
        BoxCase{"Time1h", A, {{0, {{32, 0x10}, {33, 0x0E}}}}, T2(21), "1:00:00"},
        BoxCase{"TimeLongest", A, {{0, {{34, 0xFF}, {35, 0xFF}}}}, T2(22), "18:12:15"},
        BoxCase{"OilReturnHeatingBytes",
                A,
                {{0, {{14, 2}, {36, 0x3C}, {38, 0x10}, {39, 0x0E}}}},
                T2(23),
                "1:00:00"},
        BoxCase{"OilReturnCoolingBytes",
                A,
                {{0, {{14, 1}, {36, 0x3C}, {38, 0x10}}}},
                T2(23),
                "0:01:00"},
        BoxCase{"Hex0A", A, {{0, {{17, 0x0A}}}}, T2(24), "0A"},
        BoxCase{"Hex09", A, {{0, {{17, 0x09}}}}, T2(24), "09"},
        BoxCase{"Hex1A", A, {{0, {{17, 0x1A}}}}, T2(24), "1A"},
        BoxCase{"PCodeSumHex", A, {{0, {{16, 0xFF}}}}, T4(16), "FF"},
        BoxCase{"EepromTwoDigits", A, {{0, {{20, 5}}}}, T2(26), "05"},
        BoxCase{"EepromThreeDigits", A, {{0, {{20, 123}}}}, T2(26), "123"},
        BoxCase{"RunningCapacity", A, {{0, {{19, 25}}}}, T4(17), "2.5匹"},
        BoxCase{"TotalCapacityZero", A, {{0, {{18, 0}}}}, T4(18), "0.0匹"},
        BoxCase{"RequestedStop", A, {{0, {{21, 0}}}}, T4(15), "停机"},
        BoxCase{"NoStartMode", A, {{0, {{3, 0x17}, {8, 1}}}}, T2(44), "否"},
        BoxCase{"HotStart", A, {{0, {{3, 0x08}, {8, 1}}}}, T2(44), "热启动"},
        BoxCase{"ColdStart", A, {{0, {{3, 0x08}, {8, 0xFE}}}}, T2(44), "冷启动"},
        BoxCase{"NoFault", A, {{0, {{30, 0}, {31, 9}}}}, T2(18), "无"},
        BoxCase{"OutdoorFault",
                A,
                {{0, {{30, 1}, {31, 9}}}},
                T2(18),
                "Flash 9 times,30:High pressure switch problem"},
        BoxCase{"OutdoorCodeWithoutText", A, {{0, {{30, 1}, {31, 7}}}}, T2(18), "None"},
        BoxCase{"FanPeriod1000", A, {{0, {{26, 0xE8}, {27, 0x03}}}}, T2(16), "312.5转"},
        BoxCase{"FanPeriod0", A, {{0, {{28, 0}, {29, 0}}}}, T2(17), "0.0转"},
        // 6.25 exactly: a half goes up.
        BoxCase{"FanHalfRoundsUp", A, {{0, {{28, 0x50}, {29, 0xC3}}}}, T2(17), "6.3转"},
        BoxCase{"FanPulsesFromLayoutB",
                B,
                {{3, {{51, 4}}}, {0, {{26, 0xE8}, {27, 0x03}}}},
                T2(16),
                "937.5转"},
        BoxCase{
            "FanNoPulses", B, {{3, {{51, 0}}}, {0, {{26, 0xE8}, {27, 0x03}}}}, T2(16), "0.0转"}));

// Type-1 fields, plus type-3 D42 where it matters. A temperature is the byte minus 64, so 0x00 is
// -64 and 0xFF is 191. Supply voltage is the byte times 72.69 / 51 (51 gives 72.7); bus voltage is
// the byte times 1.42 (255 gives 362.1). With type-3 D42 bit 6 set (D45 in layout B), box 28 shows
// input current instead, the byte over 5. The sent and received copies show six bytes picked by D3
// or D12, and eight or eighteen in input current mode, where even codes that otherwise show
// nothing are shown.
INSTANTIATE_TEST_SUITE_P(
    OutdoorSensors, MonitorBoxTest,
    ::testing::Values(
        BoxCase{"Rate2", A, {{1, {{46, 2}}}}, T2(54), "2Hz/s"},
        BoxCase{"Rate4", A, {{1, {{48, 4}}}}, T2(55), "1Hz/s"},
        BoxCase{"Rate10", A, {{1, {{46, 10}}}}, T2(54), "1Hz/2s"},
        BoxCase{"Rate7", A, {{1, {{50, 7}}}}, T2(56), "1Hz/1s"},
        BoxCase{"Rate0", A, {{1, {{53, 0}}}}, T2(28), "禁止"},
        BoxCase{"Rate255", A, {{1, {{53, 255}}}}, T2(28), "1Hz/51s"},
        BoxCase{"Temperature0", A, {{1, {{33, 0x40}}}}, T2(34), "0℃"},
        BoxCase{"TemperatureLowest", A, {{1, {{36, 0x00}}}}, T2(38), "-64℃"},
        BoxCase{"TemperatureHighest", A, {{1, {{38, 0xFF}}}}, T2(43), "191℃"},
        BoxCase{"TcIsByte37", A, {{1, {{37, 0x50}, {35, 0x41}}}}, T2(36), "16℃"},
        BoxCase{"ModuleBoard", A, {{1, {{29, 0x64}}}}, T4(26), "36℃"},
        BoxCase{"CtCurrent", A, {{1, {{28, 25}}}}, T2(9), "2.5A"},
        BoxCase{"ForcedHz", A, {{1, {{41, 0}}}}, T2(46), "0Hz"},
        BoxCase{"LowPressureLimitOff", A, {{1, {{51, 0}}}}, T2(50), "禁止"},
        BoxCase{"StopCauseHex", A, {{1, {{32, 0x0C}}}}, T2(29), "0C"},
        BoxCase{"SupplyVoltage", A, {{1, {{31, 51}}}}, T4(28), "72.7V"},
        // 85 x 72.69 / 51 is 121.15 exactly.
        BoxCase{"SupplyVoltageHalfUp", A, {{1, {{31, 85}}}}, T4(28), "121.2V"},
        BoxCase{"BusVoltage", A, {{1, {{30, 255}}}}, T4(27), "362.1V"},
        BoxCase{"InputCurrent", A, {{3, {{42, 0x40}}}, {1, {{31, 34}}}}, T4(28), "6.8"},
        BoxCase{"InputCurrentLayoutB", B, {{3, {{45, 0x40}}}, {1, {{31, 255}}}}, T4(28), "51.0"},
        BoxCase{"SentCopyByCode",
                A,
                {{1, {{1, 0xAA}, {3, 0x41}, {6, 0x0F}, {7, 0xEE}}}},
                T4(22),
                "  AA  00  41  00  00  0F"},
        BoxCase{"SentCopyUnknownCode", A, {{1, {{1, 0xAA}, {3, 0x77}}}}, T4(22), ""},
        BoxCase{"SentCopyInputCurrent",
                A,
                {{3, {{42, 0x40}}}, {1, {{3, 0x77}, {9, 0x99}}}},
                T4(22),
                "  00  00  77  00  00  00  00  00"},
        BoxCase{"ReceivedCopyByCode",
                A,
                {{1, {{10, 0x5A}, {12, 0x41}, {15, 0xB0}, {16, 1}}}},
                T4(23),
                " 5A 00 41 00 00 B0"},
        BoxCase{"ReceivedCopyUnknownCode", A, {{1, {{12, 0x42}}}}, T4(23), ""},
        BoxCase{"ReceivedCopyInputCurrent",
                A,
                {{3, {{42, 0x40}}}, {1, {{12, 0x42}, {27, 0xC1}}}},
                T4(23),
                " 00 00 42 00 00 00 00 00 00 00 00 00 00 00 00 00 00 C1"}));

// Type-3 settings, and where layout B moves them. Jumper bit k is jumper k+1, so 0x05 lists 1 and
// 3 as ON; layout B reads D45 instead of D42, where 0x80 is jumper 8. Layout B moves the switches
// from D43 to D46, the valve speeds from D45..D46 to D48..D49, and Tc2max from D50 to D53. The
// high efficiency frequency needs type-0 D3 bit 4 in layout A and is blank in B; Tc1ave exists
// only in B.
INSTANTIATE_TEST_SUITE_P(
    Settings, MonitorBoxTest,
    ::testing::Values(
        BoxCase{"Jumpers05", A, {{3, {{42, 0x05}}}}, T2(45), "ON:1 3   OFF:2 4 5 6 7 8"},
        BoxCase{"Jumpers00", A, {{3, {{42, 0x00}}}}, T2(45), " OFF:1 2 3 4 5 6 7 8"},
        BoxCase{"JumpersFF", A, {{3, {{42, 0xFF}}}}, T2(45), "ON:1 2 3 4 5 6 7 8"},
        BoxCase{"JumpersLayoutB",
                B,
                {{3, {{42, 0xFF}, {45, 0x80}}}},
                T2(45),
                "ON:8   OFF:1 2 3 4 5 6 7"},
        BoxCase{"Switches", A, {{3, {{43, 0x1F}}}}, T2(57), "1F"},
        BoxCase{"SwitchesLayoutB", B, {{3, {{46, 0xA0}}}}, T2(57), "A0"},
        BoxCase{"DefrostMinutes", A, {{3, {{49, 8}}}}, T4(24), "8分"},
        BoxCase{"ValveSpeeds", A, {{3, {{45, 30}, {46, 40}}}}, T4(25), "30ms/40ms"},
        BoxCase{"ValveSpeedsLayoutB", B, {{3, {{48, 5}, {49, 255}}}}, T4(25), "5ms/255ms"},
        BoxCase{"ModelByte", A, {{3, {{44, 0x3A}}}}, T2(25), "3A"},
        BoxCase{"HighEfficiencyValid", A, {{0, {{3, 0x10}}}, {3, {{40, 70}}}}, T2(48), "70Hz"},
        BoxCase{"HighEfficiencyNotValid", A, {{0, {{3, 0xEF}}}, {3, {{40, 70}}}}, T2(48), "禁止"},
        BoxCase{"HighEfficiencyNotInLayoutB", B, {{0, {{3, 0x10}}}, {3, {{40, 70}}}}, T2(48), ""},
        BoxCase{"Tc2max", A, {{3, {{50, 0x4A}}}}, T4(19), "10℃"},
        BoxCase{"Tc2maxLayoutB", B, {{3, {{53, 0x4A}}}}, T4(19), "10℃"},
        BoxCase{"Tc1aveLayoutB", B, {{3, {{54, 0x3C}}}}, T2(58), "-4℃"},
        BoxCase{"Tc1aveNotInLayoutA", A, {{3, {{50, 0x3C}}}}, T2(58), ""}));

// The type-0 frame's unit lamps and the unit whose details are shown.
struct LampCase {
    const char* name;
    bool layoutB;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> connectedAndStates; // bytes 9, 10
    std::array<Lamp, 5> lamps;
    int selected;
    const char* caption;
};

void PrintTo(const LampCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorLampTest : public MonitorTextsFixture, public ::testing::TestWithParam<LampCase> {};

TEST_P(MonitorLampTest, LampsAndSelection)
{
    const LampCase& c = GetParam();
    if (c.layoutB)
        useLayoutB();
    // Each pair is one type-0 frame carrying D9 and D10, and they arrive in order, so each frame
    // sees the selection the earlier ones left.
    for (const auto& [connected, states] : c.connectedAndStates)
        receive(0, {{9, connected}, {10, states}});
    EXPECT_EQ(monitor.lamps, c.lamps);
    EXPECT_EQ(monitor.selectedIndoor, c.selected);
    EXPECT_EQ(monitor.UnitInDoorFrm, QString::fromUtf8(c.caption));
}

constexpr Lamp o = Lamp::hidden;
constexpr Lamp G = Lamp::green;
constexpr Lamp R = Lamp::red;

// A unit whose D9 bit is clear is hidden; a connected unit is green when its D10 bit is set and
// red when it is clear. Layout A knows four units, so bit 4 is ignored there. The selection stays
// while its unit is connected; once that unit is gone it moves to the highest connected unit (0x0A
// after unit 0 gives unit 3). From none connected, 0x04 selects unit 2 and 0x06 selects unit 1.
// The caption changes only when the selection moves, so unit 0 connected from the start leaves the
// no-unit caption.
INSTANTIATE_TEST_SUITE_P(
    Units, MonitorLampTest,
    ::testing::Values(
        LampCase{"NoneConnected", A, {{0x00, 0xFF}}, {o, o, o, o, o}, 0, "没有连接内机"},
        LampCase{
            "NoneThenThird", A, {{0x00, 0x00}, {0x04, 0x04}}, {o, o, G, o, o}, 2, "3号内机信息"},
        LampCase{"GreenAndRedByState", A, {{0x0F, 0x05}}, {G, R, G, R, o}, 0, "没有连接内机"},
        LampCase{"SelectedGoneGoesToHighest",
                 A,
                 {{0x0F, 0x0F}, {0x0A, 0x02}},
                 {o, G, o, R, o},
                 3,
                 "4号内机信息"},
        LampCase{"SelectionStaysWhileConnected",
                 A,
                 {{0x00, 0}, {0x06, 0}, {0x07, 0}},
                 {R, R, R, o, o},
                 1,
                 "2号内机信息"},
        LampCase{"LayoutAHasNoUnitE", A, {{0x10, 0x10}}, {o, o, o, o, o}, 0, "没有连接内机"},
        LampCase{"LayoutBUnitE", B, {{0x10, 0x00}}, {o, o, o, o, R}, 4, "5号内机信息"}));

TEST(MonitorTexts, NoUnitConnectedIsRemembered)
{
    FrameStore store;
    // D9 is index 8, and 0x00 means no unit is connected.
    store.frameData[0][8] = 0x00;
    MonitorTexts monitor;
    const DiagnosticTexts texts;
    monitor.frameDecoded(0, store, texts);
    EXPECT_TRUE(monitor.noIndoorShown);
    store.frameData[0][8] = 0x08;
    monitor.frameDecoded(0, store, texts);
    EXPECT_FALSE(monitor.noIndoorShown);
    // noIndoorShown held until a frame brought a unit; the selection then went straight to that
    // unit, bit 3 here.
    EXPECT_EQ(monitor.selectedIndoor, 3);
}

// The selected unit's details from its raw bytes: unit 2 connected and selected, so its bytes
// start at D17 of the type-2 and type-3 frames.
struct DetailCase {
    const char* name;
    int type;
    Bytes unitBytes; // raw byte index 0..7 -> value
    int box;
    const char* expected;
};

void PrintTo(const DetailCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorDetailTest : public MonitorTextsFixture,
                          public ::testing::TestWithParam<DetailCase> {};

TEST_P(MonitorDetailTest, ShowsTheSelectedUnit)
{
    const DetailCase& c = GetParam();
    // D9 0x04 connects only unit 2, which becomes the selected unit.
    receive(0, {{9, 0x04}});
    ASSERT_EQ(monitor.selectedIndoor, 2);
    Bytes bytes;
    for (const auto& [j, value] : c.unitBytes)
        bytes[8 * 2 + j + 1] = value;
    receive(c.type, bytes);
    EXPECT_EQ(text(T4(c.box)), QString::fromUtf8(c.expected));
}

// Type-2 status of the selected unit. In raw byte 2, bit 7 is on, bits 6..4 are the mode (010
// cool, 100 heat, 101 auxiliary heat, 000 auto), and the low nibble plus 16 is the set
// temperature: 0xA7 is cool at 23 and 0xCF is heat at 31. The set temperature shows even when the
// unit is off. Raw byte 5 gives the fan level, and its bit 4 gives health. Raw byte 3's high
// nibble is the P code, and the same byte gives the capacity (0x2E is 10.0, 0x20 is 0.6).
INSTANTIATE_TEST_SUITE_P(
    Status, MonitorDetailTest,
    ::testing::Values(
        DetailCase{"CoolOn", 2, {{2, 0xA7}}, 0, "制冷"},
        DetailCase{"CoolOnSetTemp", 2, {{2, 0xA7}}, 2, "23℃"},
        DetailCase{"UnitOff", 2, {{2, 0x27}}, 0, "关机"},
        DetailCase{"UnitOffSetTemp", 2, {{2, 0x27}}, 2, "23℃"},
        DetailCase{"AuxiliaryHeat", 2, {{2, 0xD5}}, 0, "辅热"},
        DetailCase{"Auto", 2, {{2, 0x80}}, 0, "自动"},
        DetailCase{"Heat", 2, {{2, 0xCF}}, 0, "制热"},
        DetailCase{"HighestSetTemp", 2, {{2, 0xCF}}, 2, "31℃"},
        DetailCase{"FanHigh", 2, {{5, 0xC0}}, 1, "高风"},
        DetailCase{"FanLow", 2, {{5, 0x7F}}, 1, "低风"},
        DetailCase{"Health", 2, {{5, 0x10}}, 3, "有"}, DetailCase{"PCode", 2, {{3, 0x2E}}, 4, "2"},
        DetailCase{"PCodeHexDigit", 2, {{3, 0xB0}}, 4, "B"},
        DetailCase{"Capacity", 2, {{3, 0x2E}}, 5, "10.0"},
        DetailCase{"SmallestCapacity", 2, {{3, 0x20}}, 5, "0.6"},
        DetailCase{"IndoorFault",
                   2,
                   {{7, 6}},
                   6,
                   "Flash 6 times,06:Com faulty between indoor and outdoor units"},
        DetailCase{"IndoorFaultOther", 2, {{7, 200}}, 6, "Flash 20 times,20:Outdoor faulty"}));

// Type-3 sensors of the selected unit. A temperature is the byte minus 64 (0x58 is 24, 0x30 is
// -16). The target valve opening is twice raw byte 5 plus bit 0 of raw byte 7: 0x64 with 0x01
// gives 201, and 0xFF with 0xFE gives 510 because only bit 0 counts.
INSTANTIATE_TEST_SUITE_P(
    Sensors, MonitorDetailTest,
    ::testing::Values(DetailCase{"TargetValve", 3, {{5, 0x64}, {7, 0x01}}, 7, "201"},
                      DetailCase{"TargetValveBit0Only", 3, {{5, 0xFF}, {7, 0xFE}}, 7, "510"},
                      DetailCase{"RoomTemperature", 3, {{2, 0x58}}, 11, "24℃"},
                      DetailCase{"LiquidPipe", 3, {{3, 0x30}}, 12, "-16℃"},
                      DetailCase{"GasPipe", 3, {{4, 0x40}}, 13, "0℃"},
                      DetailCase{"CoilMiddle", 3, {{6, 0xFF}}, 14, "191℃"}));

// The valve boxes of the selected unit from the type-2 frame and type-0 byte 13.
struct ValveCase {
    const char* name;
    bool layoutB;
    int unit;
    Bytes type2;
    std::uint8_t forcedFlags;
    const char* current;
    const char* forced;
    const char* flag;
};

void PrintTo(const ValveCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonitorValveTest : public MonitorTextsFixture, public ::testing::TestWithParam<ValveCase> {};

TEST_P(MonitorValveTest, ShowsTheSelectedUnitsValve)
{
    const ValveCase& c = GetParam();
    if (c.layoutB)
        useLayoutB();
    // Connects only c.unit, which therefore becomes the selected unit; D13 carries the forced
    // valve flags.
    receive(0, {{9, static_cast<std::uint8_t>(1u << c.unit)}, {13, c.forcedFlags}});
    ASSERT_EQ(monitor.selectedIndoor, c.unit);
    receive(2, c.type2);
    EXPECT_EQ(text(T4(8)), QString::fromUtf8(c.current));
    EXPECT_EQ(text(T4(9)), QString::fromUtf8(c.forced));
    EXPECT_EQ(text(T4(10)), QString::fromUtf8(c.flag));
}

// In layout A, unit u's current opening is the 16-bit value at D33+4u (low byte first), the forced
// opening is the value after it, and the flag is D13 bit 4+u. Layout B starts at D41 and uses bit
// u. Both values read unsigned: 0xFFFF is 65535 and 0x8000 is 32768. For unit 1 in A, 0x01F4 is
// 500, and flag 0x20 is bit 5, so it is set.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MonitorValveTest,
    ::testing::Values(
        ValveCase{
            "LayoutAUnit1", A, 1, {{37, 0xF4}, {38, 0x01}, {39, 0x20}}, 0x20, "500", "32", "有"},
        ValveCase{"LayoutAFlagIsBit4PlusUnit", A, 0, {{33, 0x01}}, 0x01, "1", "0", "无"},
        ValveCase{"HighByteAbove7FIsUnsigned",
                  A,
                  0,
                  {{33, 0xFF}, {34, 0xFF}, {36, 0x80}},
                  0x10,
                  "65535",
                  "32768",
                  "有"},
        ValveCase{
            "LayoutBUnitE", B, 4, {{57, 0x2C}, {58, 0x01}, {59, 0x05}}, 0x10, "300", "5", "有"},
        ValveCase{
            "LayoutBFlagIsBitUnit", B, 1, {{45, 0x10}, {46, 0x90}}, 0x20, "36880", "0", "无"}));

TEST(MonitorTexts, UnitEInLayoutAGetsNoValveBoxes)
{
    FrameStore store;
    MonitorTexts monitor;
    const DiagnosticTexts texts;
    store.frameData[2][32] = 7; // D33: unit A's current opening
    monitor.selectUnit(4, store, texts);
    EXPECT_EQ(monitor.UnitInDoorFrm, QStringLiteral("5号内机信息"));
    // Layout A carries no valve bytes for unit 4, so its box 8 stays empty while unit 0's shows
    // the 7 from D33.
    EXPECT_EQ(monitor.Text4[8], QString());
    monitor.selectUnit(0, store, texts);
    EXPECT_EQ(monitor.Text4[8], QStringLiteral("7"));
}

class MonitorTextsTest : public MonitorTextsFixture, public ::testing::Test {};

// Unit A connected and shown; a click on unit B, which is not connected, moves the caption and
// the valve boxes to it and leaves the rest showing unit A.
TEST_F(MonitorTextsTest, ClickOnAnUnconnectedUnit)
{
    // Only unit 0 is connected; D13 0x20 is unit 1's forced flag in layout A.
    receive(0, {{9, 0x01}, {13, 0x20}});
    // Unit 0's status 0xA7 shows cool, D33 0x10 is its valve opening of 16, and D37..D38 0x01F4 is
    // unit 1's 500.
    receive(2, {{3, 0xA7}, {33, 0x10}, {37, 0xF4}, {38, 0x01}});
    // Unit 0's room temperature byte 0x58 is 24, and D6 and D8 are its target valve bytes.
    receive(3, {{3, 0x58}, {6, 0x64}, {8, 0x01}});
    ASSERT_EQ(monitor.Text4[0], QStringLiteral("制冷"));
    ASSERT_EQ(monitor.Text4[8], QStringLiteral("16"));
    // Copy of every indoor box, to compare after the click.
    const std::array<QString, 29> before = monitor.Text4;

    monitor.selectUnit(1, store, texts);

    EXPECT_EQ(monitor.selectedIndoor, 1);
    EXPECT_EQ(monitor.UnitInDoorFrm, QStringLiteral("2号内机信息"));
    EXPECT_EQ(monitor.Text4[8], QStringLiteral("500"));
    EXPECT_EQ(monitor.Text4[10], QStringLiteral("有"));
    // Boxes 8, 9 and 10 are the valve boxes and change; every other box keeps unit 0's text.
    for (int box : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14})
        EXPECT_EQ(monitor.Text4[box], before[box]) << "box " << box;

    // Later frames keep the details of a unit that is not connected as they are, too.
    receive(2, {{8 + 3, 0x80}});
    // Both this frame and the type-2 frame before it put unit 1's raw byte 2 at D11 (8 + 3);
    // neither reaches the detail boxes while unit 1 is not connected.
    receive(3, {{8 + 3, 0x40}});
    for (int box : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14})
        EXPECT_EQ(monitor.Text4[box], before[box]) << "box " << box;
}

TEST_F(MonitorTextsTest, ClickOnAConnectedUnitShowsItsDetails)
{
    receive(0, {{9, 0x03}});
    // D11 is unit 1's raw byte 2; 0xC2 is heat at 18 degrees.
    receive(2, {{3, 0xA7}, {8 + 3, 0xC2}});
    // Unit 1's type-3 byte 0x41 is 65 - 64, or 1 degree.
    receive(3, {{3, 0x58}, {8 + 3, 0x41}});
    ASSERT_EQ(monitor.Text4[11], QStringLiteral("24℃"));

    // Unit 1 is connected, so the click shows its stored status and sensor bytes at once, without
    // waiting for new frames.
    monitor.selectUnit(1, store, texts);

    EXPECT_EQ(monitor.Text4[0], QStringLiteral("制热"));
    EXPECT_EQ(monitor.Text4[2], QStringLiteral("18℃"));
    EXPECT_EQ(monitor.Text4[11], QStringLiteral("1℃"));
}

TEST_F(MonitorTextsTest, ModuleKindSwitchesTheCurrentOrVoltageBoxes)
{
    // D30 is the bus byte and D31 the supply byte: 200 x 1.42 is 284.0 and 34 x 72.69 / 51 is
    // 48.5.
    receive(1, {{30, 200}, {31, 34}});
    EXPECT_EQ(monitor.Text3_28, QStringLiteral("电源电压"));
    EXPECT_TRUE(monitor.busVoltageShown);
    EXPECT_EQ(monitor.Text4[28], QStringLiteral("48.5V"));
    EXPECT_EQ(monitor.Text4[27], QStringLiteral("284.0V"));

    // Type-3 D42 bit 6 puts box 28 into input current mode, seen after the next type-1 frame: 34 /
    // 5 is 6.8.
    receive(3, {{42, 0x40}});
    receive(1, {{30, 10}, {31, 34}});
    EXPECT_EQ(monitor.Text3_28, QStringLiteral("输入电流"));
    EXPECT_FALSE(monitor.busVoltageShown);
    EXPECT_EQ(monitor.Text4[28], QStringLiteral("6.8"));
    EXPECT_EQ(monitor.Text4[27], QStringLiteral("284.0V")) << "the hidden box keeps its text";

    // 0xBF clears bit 6, so the supply voltage label and the bus voltage return; 10 x 1.42 is
    // 14.2.
    receive(3, {{42, 0xBF}});
    receive(1, {{30, 10}, {31, 34}});
    EXPECT_EQ(monitor.Text3_28, QStringLiteral("电源电压"));
    EXPECT_TRUE(monitor.busVoltageShown);
    EXPECT_EQ(monitor.Text4[27], QStringLiteral("14.2V"));
}

TEST_F(MonitorTextsTest, BoxesKeepTheirTextUntilTheirFrameTypeComesAgain)
{
    receive(1, {{33, 0x50}});
    receive(0, {{14, 1}});
    receive(2, {});
    receive(3, {});
    // D33 0x50 is 16 degrees; frames of other types leave this box as it is.
    EXPECT_EQ(monitor.Text2[34], QStringLiteral("16℃"));
    EXPECT_EQ(monitor.Text2[0], QStringLiteral("制冷"));
    receive(1, {{33, 0x40}});
    EXPECT_EQ(monitor.Text2[34], QStringLiteral("0℃"));
    EXPECT_EQ(monitor.Text2[0], QStringLiteral("制冷"));
}

// Clear empties the value boxes and hides the lamps of the layout's units only; captions stay.
TEST_F(MonitorTextsTest, ClearInLayoutALeavesUnitEAndBox58)
{
    // Layout B first, so that unit E's lamp and box 58 hold values that a clear in layout A must
    // not touch.
    useLayoutB();
    receive(0, {{9, 0x1F}, {10, 0x1F}});
    receive(3, {{54, 0x50}});
    receive(1, {{33, 0x50}});
    store.switchLayout(false, FrameStore::defaultPulsesPerRev);
    receive(0, {{9, 0x0F}, {10, 0x0F}, {14, 2}});
    // Input current mode, so the test can show that clear leaves the Text3_28 label as it is.
    receive(3, {{42, 0x40}});
    receive(1, {});
    ASSERT_EQ(monitor.Text3_28, QStringLiteral("输入电流"));

    monitor.clear(store);

    // Units 0..3 are hidden; unit E keeps the green it got in layout B.
    EXPECT_EQ(monitor.lamps, (std::array<Lamp, 5>{o, o, o, o, G}));
    for (int i = 0; i <= 57; ++i)
        EXPECT_TRUE(monitor.Text2[i].isEmpty()) << "Text2 " << i;
    // Box 58 is Tc1ave from layout B's D54, where 0x50 is 16 degrees; a layout A clear leaves it.
    EXPECT_EQ(monitor.Text2[58], QStringLiteral("16℃"));
    for (const QString& box : monitor.Text4)
        EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(monitor.Text3_28, QStringLiteral("输入电流"));
    EXPECT_EQ(monitor.UnitInDoorFrm, QStringLiteral("没有连接内机"))
        << "unit A was there from the start, so nothing ever named it";
}

TEST_F(MonitorTextsTest, RawRowsInHexForConnectedUnitsOnly)
{
    // Units 0 and 2 are connected.
    receive(0, {{9, 0x05}});
    // In type 2, D1..D8 are unit 0's bytes, D9 starts unit 1's and D17 starts unit 2's.
    receive(2, {{1, 0x0A}, {2, 0x09}, {3, 0x1A}, {8, 0xFF}, {9, 0x77}, {17, 0xC3}});
    receive(3, {{17, 0x01}, {24, 0xE0}});

    using Row = std::array<QString, 8>;
    // Builds an eight-cell row from Latin-1 texts, leaving any cells not listed empty.
    const auto row = [](std::initializer_list<const char*> cells) {
        Row r;
        std::size_t k = 0;
        for (const char* cell : cells)
            r[k++] = QString::fromLatin1(cell);
        return r;
    };
    // false reads the type-2 bytes and true the type-3 bytes, each as two upper-case hex digits.
    EXPECT_EQ(MonitorTexts::rawRow(store, false, 0),
              row({"0A", "09", "1A", "00", "00", "00", "00", "FF"}));
    EXPECT_EQ(MonitorTexts::rawRow(store, false, 1), Row{}) << "not connected";
    EXPECT_EQ(MonitorTexts::rawRow(store, false, 2),
              row({"C3", "00", "00", "00", "00", "00", "00", "00"}));
    EXPECT_EQ(MonitorTexts::rawRow(store, true, 2),
              row({"01", "00", "00", "00", "00", "00", "00", "E0"}));
    // Unit E connected in layout A: the layout carries no bytes of it.
    receive(0, {{9, 0x10}});
    // Only unit E is connected now, and layout A holds no bytes for it; index 5 names no unit.
    // Both rows are empty.
    EXPECT_EQ(MonitorTexts::rawRow(store, false, 4), Row{});
    EXPECT_EQ(MonitorTexts::rawRow(store, false, 5), Row{});
}

struct CaptionCase {
    bool indoor;
    int index;
    const char* caption;
};

class MonitorCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MonitorCaptionTest, Caption)
{
    const CaptionCase& c = GetParam();
    const QString caption =
        c.indoor ? MonitorTexts::indoorCaption(c.index) : MonitorTexts::outdoorCaption(c.index);
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
}

// Outdoor box 30 and indoor boxes 20 and 21 have no caption. Indoor 29 lies past the 29 indoor
// boxes, and -1 is out of range; both give an empty caption. Indoor 28's caption is the same
// supply voltage text that Text3_28 shows by default.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MonitorCaptionTest,
    ::testing::Values(CaptionCase{false, 0, "工作模式"}, CaptionCase{false, 58, "Tc1ave"},
                      CaptionCase{false, 14, "卸载"}, CaptionCase{false, 30, ""},
                      CaptionCase{true, 0, "运行模式"}, CaptionCase{true, 12, "Tc2 温度"},
                      CaptionCase{true, 27, "母线电压"}, CaptionCase{true, 28, "电源电压"},
                      CaptionCase{true, 20, ""}, CaptionCase{true, 29, ""},
                      CaptionCase{false, -1, ""}));

// Every value box has a caption except the four outdoor boxes no frame writes and the time and
// checksum boxes; a row lost from a table shows here.
TEST(MonitorTexts, EveryWrittenBoxHasACaption)
{
    // Outdoor boxes 30..33 are the only indexes below outdoorBoxCount without a caption.
    for (int i = 0; i < MonitorTexts::outdoorBoxCount; ++i)
        EXPECT_EQ(MonitorTexts::outdoorCaption(i).isEmpty(), i >= 30 && i <= 33) << "Text1 " << i;
    for (int i = 0; i < MonitorTexts::indoorBoxCount; ++i)
        EXPECT_EQ(MonitorTexts::indoorCaption(i).isEmpty(), i == 20 || i == 21) << "Text3 " << i;
}

} // namespace
