#pragma once

#include <array>
#include <cstdint>

namespace kz {

struct LiveRecord;

// Indoor capacity in 0.1 HP by the 4-bit capacity code of status byte 3.
inline constexpr std::array<std::uint8_t, 16> capacityTable{6,  8,  10, 12, 15, 17, 20,  25,
                                                            30, 32, 40, 50, 60, 80, 100, 150};

// Saturation pressure of the refrigerant, kPa gauge, for -30 .. +65 degC in 1 degC steps.
inline constexpr int satPressureMinTemp = -30;
inline constexpr std::array<std::uint16_t, 96> satPressureTable{
    172,  184,  195,  207,  220,  233,  246,  260,  274,  288,  303,  319,  334,  351,  367,  384,
    402,  420,  439,  458,  478,  498,  519,  540,  562,  584,  607,  630,  655,  679,  704,  730,
    757,  784,  812,  840,  870,  900,  930,  961,  993,  1026, 1059, 1093, 1128, 1164, 1200, 1237,
    1275, 1314, 1353, 1394, 1435, 1477, 1520, 1563, 1608, 1654, 1700, 1747, 1796, 1845, 1895, 1946,
    1998, 2051, 2105, 2160, 2216, 2273, 2332, 2391, 2451, 2513, 2575, 2639, 2703, 2769, 2836, 2904,
    2974, 3044, 3116, 3189, 3263, 3338, 3415, 3493, 3572, 3653, 3735, 3818, 3902, 3988, 4075, 4164};

// Saturation pressure for a temperature; outside the table the nearest end holds.
std::uint16_t pressureAt(int temperature);

// The pressures the operation display derives: from Tmave and Te in heating, from Tc and Tc2ave
// in cooling and drying. In any other mode the previous pressures stand.
void updatePressures(LiveRecord& record);

// Fan speed in rpm from a feedback period; a period or a pulse count of 0 gives 0.
double fanSpeedRpm(unsigned period, int pulsesPerRev);

} // namespace kz
