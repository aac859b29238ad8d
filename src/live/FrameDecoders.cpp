#include "live/FrameDecoders.h"

#include "live/FrameStore.h"
#include "live/LiveRecord.h"
#include "live/LiveTables.h"

#include <span>
#include <type_traits>

namespace kz::FrameDecoders {

namespace {

// How a field is read out of its bytes.
enum class Encoding : std::uint8_t {
    Byte,        // the byte as it stands
    Flag,        // one bit (mask), stored as true/false
    Word,        // low byte here, high byte next
    Temperature, // byte - 64 degC
    HalfAmps,    // 0.1 A byte halved to 0.2 A units, rounded half to even
    HighNibble,  // bits 4..7
    SetTemp,     // bits 0..3 + 16 degC
    Capacity,    // capacityTable of bits 0..3
    FanBits,     // bits 6..7
};

std::int32_t read(std::span<const std::uint8_t> bytes, int index, Encoding encoding,
                  std::uint8_t mask)
{
    const std::uint8_t b = bytes[static_cast<std::size_t>(index)];
    switch (encoding) {
    case Encoding::Byte:
        return b;
    case Encoding::Flag:
        return (b & mask) != 0;
    case Encoding::Word:
        return b + 256 * bytes[static_cast<std::size_t>(index) + 1];
    case Encoding::Temperature:
        return b - 64;
    case Encoding::HalfAmps:
        // An odd byte lies halfway; it goes to the even neighbour.
        return (b / 2) + ((b % 4) == 3 ? 1 : 0);
    case Encoding::HighNibble:
        return b >> 4;
    case Encoding::SetTemp:
        return (b & 0x0F) + 16;
    case Encoding::Capacity:
        return capacityTable[b & 0x0F];
    case Encoding::FanBits:
        return b >> 6;
    }
    return 0;
}

template <typename Record, auto Member> void store(Record& record, std::int32_t value)
{
    using Field = std::remove_reference_t<decltype(record.*Member)>;
    if constexpr (std::is_same_v<Field, bool>)
        record.*Member = value != 0;
    else
        record.*Member = static_cast<Field>(value);
}

// One row per decoded field. `at` is the data byte number Dk of the frame (from 1) for outdoor
// rows and the index 0..7 into a unit's eight raw bytes for indoor rows.
template <typename Record> struct FieldRow {
    int at;
    Encoding encoding;
    std::uint8_t mask;
    void (*set)(Record&, std::int32_t);
};

template <typename Record>
void decodeRows(std::span<const FieldRow<Record>> rows, std::span<const std::uint8_t> bytes,
                int firstIndex, Record& record)
{
    for (const auto& row : rows)
        row.set(record, read(bytes, row.at - firstIndex, row.encoding, row.mask));
}

using OutdoorRow = FieldRow<LiveRecord>;
using IndoorRow = FieldRow<IndoorRecord>;
using E = Encoding;
template <auto Member> constexpr auto outdoor = &store<LiveRecord, Member>;
template <auto Member> constexpr auto indoor = &store<IndoorRecord, Member>;

// In the order the engineering view renders the frame.
constexpr OutdoorRow type0Rows[] = {
    {14, E::Byte, 0, outdoor<&LiveRecord::outdoorMode>},
    {15, E::Byte, 0, outdoor<&LiveRecord::fanState>},
    {6, E::Flag, 0x08, outdoor<&LiveRecord::forcedRun>},
    {6, E::Flag, 0x04, outdoor<&LiveRecord::ratedRun>},
    {5, E::Flag, 0x04, outdoor<&LiveRecord::ptcOn>},
    {5, E::Flag, 0x08, outdoor<&LiveRecord::fourWayValve>},
    {24, E::Byte, 0, outdoor<&LiveRecord::outputFreq>},
    {25, E::Byte, 0, outdoor<&LiveRecord::runFreq>},
    {5, E::Flag, 0x80, outdoor<&LiveRecord::sprayValve>},
    {31, E::Byte, 0, outdoor<&LiveRecord::outdoorDiagCode>},
    {5, E::Flag, 0x20, outdoor<&LiveRecord::heaterOn>},
    {32, E::Word, 0, outdoor<&LiveRecord::compStateTime>},
    {34, E::Word, 0, outdoor<&LiveRecord::defrostAccumTime>},
};

constexpr OutdoorRow type1Rows[] = {
    {28, E::HalfAmps, 0, outdoor<&LiveRecord::Imtr>},
    {33, E::Temperature, 0, outdoor<&LiveRecord::Tao>},
    {34, E::Temperature, 0, outdoor<&LiveRecord::Te>},
    {37, E::Temperature, 0, outdoor<&LiveRecord::Tc>},
    {35, E::Temperature, 0, outdoor<&LiveRecord::Ts>},
    {36, E::Temperature, 0, outdoor<&LiveRecord::Td>},
    {40, E::Temperature, 0, outdoor<&LiveRecord::Toci>},
    {43, E::Temperature, 0, outdoor<&LiveRecord::Tc2ave>},
    {38, E::Temperature, 0, outdoor<&LiveRecord::Tmave>},
    {29, E::Temperature, 0, outdoor<&LiveRecord::Fin>},
    {31, E::Byte, 0, outdoor<&LiveRecord::Idc>},
};

// Status bytes of one unit (type 2). RunMode is not a plain field: see decodeIndoorStatus.
constexpr IndoorRow statusRows[] = {
    {2, E::Flag, 0x80, indoor<&IndoorRecord::UnitOn>},
    {3, E::HighNibble, 0, indoor<&IndoorRecord::Pcode>},
    {2, E::SetTemp, 0, indoor<&IndoorRecord::Tset>},
    {5, E::FanBits, 0, indoor<&IndoorRecord::FanSpeed>},
    {3, E::Capacity, 0, indoor<&IndoorRecord::HP>},
    {7, E::Byte, 0, indoor<&IndoorRecord::DiagCode>},
    {5, E::Flag, 0x10, indoor<&IndoorRecord::HealthOn>},
};

// Sensor bytes of one unit (type 3). PMVtar spans two bytes: see decodeIndoorSensors.
constexpr IndoorRow sensorRows[] = {
    {2, E::Temperature, 0, indoor<&IndoorRecord::Tai>},
    {3, E::Temperature, 0, indoor<&IndoorRecord::Tc2>},
    {4, E::Temperature, 0, indoor<&IndoorRecord::Tc1>},
    {6, E::Temperature, 0, indoor<&IndoorRecord::Tm>},
};

// Run mode bits 4..6 of status byte 2; anything unknown reads as off.
std::uint8_t runModeOf(std::uint8_t statusByte2)
{
    switch (statusByte2 & 0x70) {
    case 0x20:
        return 1; // cool
    case 0x40:
        return 2; // heat
    case 0x30:
        return 3; // dry
    case 0x10:
        return 4; // fan
    case 0x00:
        return 5; // auto
    default:
        return 0;
    }
}

// Type-3 bytes past the per-unit sensor blocks, by layout.
struct Type3Layout {
    int tc2max;
    int pulsesPerRev; // 0 where the layout does not carry it
};
constexpr Type3Layout type3LayoutA{50, 0};
constexpr Type3Layout type3LayoutB{53, 51};

void copyUnitBytes(std::span<const std::uint8_t> data, IndoorBytes& units)
{
    for (std::size_t u = 0; u < units.size(); ++u) {
        for (std::size_t j = 0; j < 8; ++j)
            units[u][j] = data[8 * u + j];
    }
}

const std::vector<std::uint8_t>& dataOf(const FrameStore& store, int type)
{
    return store.frameData[static_cast<std::size_t>(type)];
}

} // namespace

DecodeEffects decodeType0(const FrameStore& store, LiveRecord& record)
{
    decodeRows<LiveRecord>(type0Rows, dataOf(store, 0), 1, record);
    return {.restartClock = true};
}

DecodeEffects decodeType1(const FrameStore& store, LiveRecord& record)
{
    decodeRows<LiveRecord>(type1Rows, dataOf(store, 1), 1, record);
    return {};
}

DecodeEffects decodeType2(FrameStore& store, LiveRecord& record)
{
    const auto& data = dataOf(store, 2);
    copyUnitBytes(data, store.indoorStatusBytes);
    decodeIndoorStatus(store, record);
    const int n = store.indoorUnitCount();
    for (int u = 0; u < n; ++u) {
        const auto k = 8 * static_cast<std::size_t>(n) +
                       4 * static_cast<std::size_t>(u); // D(8N+4u+1), 0-based
        record.indoorUnits[static_cast<std::size_t>(u)].PMVrun =
            static_cast<std::uint16_t>(data[k] + 256 * data[k + 1]);
    }
    return {};
}

DecodeEffects decodeType3(FrameStore& store, LiveRecord& record)
{
    const auto& data = dataOf(store, 3);
    copyUnitBytes(data, store.indoorSensorBytes);
    decodeIndoorSensors(store, record);
    const Type3Layout& layout = store.layoutB ? type3LayoutB : type3LayoutA;
    record.Tc2max = static_cast<std::int16_t>(store.byte(3, layout.tc2max) - 64);
    if (layout.pulsesPerRev != 0)
        store.fanPulsesPerRev = store.byte(3, layout.pulsesPerRev);
    return {};
}

DecodeEffects decode(int frameType, FrameStore& store, LiveRecord& record)
{
    switch (frameType) {
    case 0:
        return decodeType0(store, record);
    case 1:
        return decodeType1(store, record);
    case 2:
        return decodeType2(store, record);
    case 3:
        return decodeType3(store, record);
    default:
        return {};
    }
}

void decodeIndoorStatus(const FrameStore& store, LiveRecord& record)
{
    const int n =
        std::min<int>(store.indoorUnitCount(), static_cast<int>(store.indoorStatusBytes.size()));
    for (int u = 0; u < n; ++u) {
        const auto& bytes = store.indoorStatusBytes[static_cast<std::size_t>(u)];
        IndoorRecord& unit = record.indoorUnits[static_cast<std::size_t>(u)];
        decodeRows<IndoorRecord>(statusRows, bytes, 0, unit);
        // While a unit is off it still reports a mode; the last mode it ran in is the useful one.
        if (unit.UnitOn)
            unit.RunMode = runModeOf(bytes[2]);
    }
}

void decodeIndoorSensors(const FrameStore& store, LiveRecord& record)
{
    const int n =
        std::min<int>(store.indoorUnitCount(), static_cast<int>(store.indoorSensorBytes.size()));
    for (int u = 0; u < n; ++u) {
        const auto& bytes = store.indoorSensorBytes[static_cast<std::size_t>(u)];
        IndoorRecord& unit = record.indoorUnits[static_cast<std::size_t>(u)];
        decodeRows<IndoorRecord>(sensorRows, bytes, 0, unit);
        unit.PMVtar = static_cast<std::uint16_t>(bytes[5] * 2 + (bytes[7] & 0x01));
    }
}

} // namespace kz::FrameDecoders
