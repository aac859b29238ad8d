/*
 * Holds fixed readings of a steady cooling run as five rows of numbered slots and copies one row
 * into a LiveRecord. The constructor spreads demoRows into values and leaves every unlisted slot
 * at 0. value() reads one slot by 1-based slot and row and gives 0 outside the table. loadStep
 * feeds each outdoor slot through its setter, joins two slot pairs into the timers, and fills each
 * indoor position from two slot blocks computed from its unit number.
 */
#include "systest/DemoTable.h"

#include <initializer_list>

namespace kz {

namespace {

using Value = std::uint16_t;

std::int16_t s16(Value v)
{
    // Reinterprets the 16-bit reading as signed, so 65535 gives -1.
    return static_cast<std::int16_t>(v);
}

using OutdoorSetter = void (*)(LiveRecord&, Value);
using IndoorSetter = void (*)(IndoorRecord&, Value);

struct OutdoorSlot {
    int slot;
    OutdoorSetter set;
};

const OutdoorSlot outdoorSlots[] = {
    {1, [](LiveRecord& r, Value v) { r.Tmave = s16(v); }},
    {2, [](LiveRecord& r, Value v) { r.Tc2ave = s16(v); }},
    {3, [](LiveRecord& r, Value v) { r.Td = s16(v); }},
    {4, [](LiveRecord& r, Value v) { r.Ts = s16(v); }},
    {5, [](LiveRecord& r, Value v) { r.Te = s16(v); }},
    {6, [](LiveRecord& r, Value v) { r.Tao = s16(v); }},
    {7, [](LiveRecord& r, Value v) { r.Tc = s16(v); }},
    {8, [](LiveRecord& r, Value v) { r.Toci = s16(v); }},
    {9, [](LiveRecord& r, Value v) { r.Idc = s16(v); }},
    {10, [](LiveRecord& r, Value v) { r.runFreq = s16(v); }},
    {14, [](LiveRecord& r, Value v) { r.outputFreq = s16(v); }},
    {15, [](LiveRecord& r, Value v) { r.fanState = s16(v); }},
    {16, [](LiveRecord& r, Value v) { r.fourWayValve = v != 0; }},
    {17, [](LiveRecord& r, Value v) { r.sprayValve = v != 0; }},
    {18, [](LiveRecord& r, Value v) { r.ptcOn = v != 0; }},
    {19, [](LiveRecord& r, Value v) { r.heaterOn = v != 0; }},
    {93, [](LiveRecord& r, Value v) { r.Tc2max = s16(v); }},
    {94, [](LiveRecord& r, Value v) { r.Imtr = s16(v); }},
    {95, [](LiveRecord& r, Value v) { r.outdoorMode = s16(v); }},
    {97, [](LiveRecord& r, Value v) { r.Fin = s16(v); }},
    {150, [](LiveRecord& r, Value v) { r.outdoorDiagCode = s16(v); }},
};

// The first indoor block: slot 10u + 11 + i feeds field i of unit u.
const IndoorSetter firstIndoorBlock[] = {
    [](IndoorRecord& r, Value v) { r.Tc1 = s16(v); },
    [](IndoorRecord& r, Value v) { r.Tc2 = s16(v); },
    [](IndoorRecord& r, Value v) { r.Tm = s16(v); },
    [](IndoorRecord& r, Value v) { r.Tai = s16(v); },
    [](IndoorRecord& r, Value v) { r.Tset = s16(v); },
    [](IndoorRecord& r, Value v) { r.Pcode = static_cast<std::uint8_t>(v); },
    [](IndoorRecord& r, Value v) { r.PMVrun = v; },
    [](IndoorRecord& r, Value v) { r.FanSpeed = s16(v); },
    [](IndoorRecord& r, Value v) { r.PMVtar = v; },
};

// The second indoor block: slots 8u + 55 + offset.
struct SecondBlockSlot {
    // Unit u reads slots 8u + 55 + offset: unit 1 reads 55, 56, 57 and 60, and unit 4 reads 87,
    // 88, 89 and 92, below the outdoor slot 93. Units 2..4 read no slot listed in demoRows, so
    // their RunMode, UnitOn, HP and DiagCode stay 0.
    int offset;
    IndoorSetter set;
};
const SecondBlockSlot secondIndoorBlock[] = {
    {0, [](IndoorRecord& r, Value v) { r.RunMode = static_cast<std::uint8_t>(v); }},
    {1, [](IndoorRecord& r, Value v) { r.UnitOn = v != 0; }},
    {2, [](IndoorRecord& r, Value v) { r.HP = static_cast<std::uint8_t>(v); }},
    {5, [](IndoorRecord& r, Value v) { r.DiagCode = s16(v); }},
};

// The table has slots for four indoor units; unit E is fed from unit D's slots.
int slotUnit(int position)
{
    // Positions 1..4 map to themselves and position 5 (unit E) maps to 4, so E repeats D's
    // readings.
    return position == 5 ? 4 : position;
}

// Readings of a steady cooling run, steps 1..5 per slot. Every slot not listed is 0.
struct DemoRow {
    // steps[0] is row 1 and steps[4] is row 5.
    int slot;
    std::array<Value, 5> steps;
};

const DemoRow demoRows[] = {
    {1, {13, 13, 13, 13, 14}},       // Tmave
    {2, {11, 11, 11, 12, 12}},       // Tc2ave
    {3, {91, 91, 91, 91, 91}},       // Td
    {4, {12, 12, 12, 12, 12}},       // Ts
    {5, {47, 47, 48, 48, 48}},       // Te
    {6, {39, 39, 39, 40, 40}},       // Tao
    {7, {53, 53, 53, 53, 53}},       // Tc
    {8, {50, 50, 51, 51, 51}},       // Toci
    {9, {84, 84, 83, 83, 84}},       // Idc
    {10, {85, 84, 84, 84, 84}},      // runFreq
    {14, {85, 84, 84, 84, 84}},      // outputFreq
    {15, {3, 3, 3, 3, 3}},           // fanState
    {16, {0, 0, 0, 0, 0}},           // four-way valve: off in cooling
    {17, {0, 0, 0, 0, 0}},           // spray valve
    {18, {0, 0, 0, 0, 0}},           // PTC
    {19, {0, 0, 0, 0, 0}},           // heater
    {21, {8, 8, 8, 9, 9}},           // Unit A: Tc1
    {22, {11, 11, 11, 11, 11}},      //         Tc2
    {23, {9, 10, 10, 10, 10}},       //         Tm
    {24, {25, 25, 25, 25, 25}},      //         Tai
    {25, {22, 22, 22, 22, 22}},      //         Tset
    {26, {13, 13, 13, 13, 13}},      //         Pcode
    {27, {259, 264, 268, 270, 270}}, //         PMVrun
    {28, {3, 3, 3, 3, 3}},           //         FanSpeed
    {29, {270, 270, 270, 270, 270}}, //         PMVtar
    {31, {9, 9, 9, 9, 10}},          // Unit B
    {32, {12, 12, 12, 12, 12}},      {33, {11, 11, 11, 11, 11}},
    {34, {26, 26, 26, 26, 26}},      {35, {23, 23, 23, 23, 23}},
    {36, {13, 13, 13, 13, 13}},      {37, {232, 236, 240, 240, 242}},
    {38, {2, 2, 2, 2, 2}},           {39, {240, 240, 240, 240, 240}},
    {41, {10, 10, 10, 10, 10}}, // Unit C
    {42, {12, 12, 12, 13, 13}},      {43, {11, 11, 12, 12, 12}},
    {44, {27, 27, 27, 27, 27}},      {45, {24, 24, 24, 24, 24}},
    {46, {13, 13, 13, 13, 13}},      {47, {210, 214, 216, 218, 218}},
    {48, {2, 2, 2, 2, 2}},           {49, {220, 220, 220, 220, 220}},
    {51, {10, 10, 10, 10, 10}}, // Unit D (and E)
    {52, {12, 12, 12, 12, 12}},      {53, {11, 11, 11, 11, 11}},
    {54, {27, 27, 27, 27, 27}},      {55, {24, 24, 24, 24, 24}},
    {56, {13, 13, 13, 13, 13}},
};

} // namespace

DemoTable::DemoTable()
{
    for (const DemoRow& row : demoRows) {
        for (std::size_t step = 0; step < row.steps.size(); ++step)
            values[step][static_cast<std::size_t>(row.slot - 1)] = row.steps[step];
    }
}

std::uint16_t DemoTable::value(int slot, int row) const
{
    // An out-of-range slot or row reads 0, the same as a slot no DemoRow lists.
    if (slot < 1 || slot > slotCount || row < 1 || row > rowCount)
        return 0;
    return values[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(slot - 1)];
}

void DemoTable::loadStep(int row, LiveRecord& record) const
{
    // An out-of-range row leaves the record untouched.
    if (row < 1 || row > rowCount)
        return;
    const auto at = [this, row](int slot) { return value(slot, row); };
    for (const OutdoorSlot& s : outdoorSlots)
        s.set(record, at(s.slot));
    // High byte times 256 plus low byte: for example, readings 3 and 10 give 778. No DemoRow lists
    // slots 151..154, so both timers load as 0.
    record.compStateTime = at(151) * 256 + at(152);
    record.defrostAccumTime = at(153) * 256 + at(154);
    for (int position = 1; position <= indoorUnitCount; ++position) {
        const int u = slotUnit(position);
        IndoorRecord& unit = record.unit(position);
        for (int i = 0; i < 9; ++i)
            firstIndoorBlock[i](unit, at(10 * u + 11 + i));
        for (const SecondBlockSlot& s : secondIndoorBlock)
            s.set(unit, at(8 * u + 55 + s.offset));
    }
}

} // namespace kz
