#pragma once

#include "link/SystemSize.h"

#include <array>
#include <cstdint>

namespace kz {

// One indoor unit as the outdoor unit reports it. Field order and widths follow the record the
// rest of the program (display, system test, report) was written against.
struct IndoorRecord {
    std::uint8_t HP = 0;      // 0.1 HP, from the capacity code
    std::uint8_t RunMode = 0; // 0 off, 1 cool, 2 heat, 3 dry, 4 fan, 5 auto
    std::uint8_t Pcode = 0;
    bool UnitOn = false;
    std::int16_t DiagCode = 0;
    std::int16_t Tm = 0;
    std::int16_t Tc2 = 0;
    std::int16_t Tc1 = 0;
    std::int16_t Tai = 0;
    std::int16_t Tset = 0;
    std::int16_t FanSpeed = 0; // 0 auto, 1 low, 2 middle, 3 high
    std::uint16_t PMVtar = 0;  // valve steps
    std::uint16_t PMVrun = 0;  // valve steps, the full 16-bit word the unit sends
    bool HealthOn = false;
};

// The live data record: everything decoded from the frames, all zero until the first good frame
// of the type that sets a field.
struct LiveRecord {
    std::int16_t outdoorMode = 0; // 0 off, 1 cool, 2 heat, 3 dry
    bool forcedRun = false;
    bool ratedRun = false;
    std::int32_t compStateTime = 0;    // s since the compressor last started or stopped
    std::int32_t defrostAccumTime = 0; // s
    std::int16_t outdoorDiagCode = 0;
    std::int16_t fanState = 0;
    bool fourWayValve = false;
    bool sprayValve = false;
    bool ptcOn = false;
    bool heaterOn = false;
    std::int16_t outputFreq = 0; // Hz
    std::int16_t runFreq = 0;    // Hz, 0 = compressor stopped
    std::int16_t Tao = 0;
    std::int16_t Te = 0;
    std::int16_t Ts = 0;
    std::int16_t Td = 0;
    std::int16_t Tc = 0;
    std::int16_t Tmave = 0;
    std::int16_t Toci = 0;
    std::int16_t Tc2ave = 0;
    std::int16_t Fin = 0;
    std::int16_t Idc = 0;  // 0.2 A
    std::int16_t Imtr = 0; // 0.2 A
    std::int16_t Tc2max = 0;
    std::int16_t highPressure = 0; // kPa gauge
    std::int16_t lowPressure = 0;  // kPa gauge

    // Index 0 is Unit A; the display and the test address them as 1..5 through unit().
    std::array<IndoorRecord, indoorUnitCount> indoorUnits{};

    IndoorRecord& unit(int position)
    {
        return indoorUnits.at(static_cast<std::size_t>(position - 1));
    }
    const IndoorRecord& unit(int position) const
    {
        return indoorUnits.at(static_cast<std::size_t>(position - 1));
    }
};

} // namespace kz
