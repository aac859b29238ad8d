#pragma once

#include "lang/LanguageTables.h"

#include <array>
#include <utility>

namespace kz {

// The English texts the program starts with, before any language file is read: the entries of the
// tables that the program reads by meaning, and the captions of the abbreviation tab.

inline constexpr std::array<std::pair<InstallationText, const char*>, 6> installationBuiltIns{{
    {InstallationText::NoIndoorUnit, "No Indoor Unit"},
    {InstallationText::OutdoorUnit, "Outdoor Unit"},
    {InstallationText::IndoorUnit, "Indoor Unit"},
    {InstallationText::MatchRatio, "Match Ratio"},
    {InstallationText::RecommendedRatio, "Recommended Ratio"},
    // Two blanks before the ampersand, as the button has always had them.
    {InstallationText::SelectionOk, "Selection  &OK"},
}};

inline void setInstallationBuiltIns(LanguageTables& tables)
{
    for (const auto& [entry, text] : installationBuiltIns)
        tables.setText(entry, QString::fromLatin1(text));
}

// Built-in captions of the abbreviation tab: one line per label, outdoor data first, then the
// indoor data grid. A language file replaces them entry by entry ([TAB_AbbrDescription] 1 to 30),
// so these texts and the English language file say the same.
inline constexpr std::array<const char16_t*, 30> abbreviationTexts{
    u"Tc: outdoor coil middle temperature, °C (condensing in cooling)",
    u"Tao: outdoor ambient air temperature, °C",
    u"Te: outdoor coil defrost sensor temperature, °C (evaporating in heating)",
    u"Ts: compressor suction pipe temperature, °C",
    u"Toci: outdoor coil gas pipe temperature, °C",
    u"Td: compressor discharge pipe temperature, °C",
    u"Tc2ave: average liquid pipe temperature Tc2 of the running indoor units, °C",
    u"Tmave: average coil middle temperature Tm of the running indoor units, °C",
    u"Tc2max: highest liquid pipe temperature Tc2 of the running indoor units, °C",
    u"Fin: inverter module (IPM) heat sink temperature, °C",
    u"Idc: inverter input current, A",
    u"Imtr: compressor current, A",
    u"Ps / Pd: low / high pressure from the saturation temperature, MPa (gauge)",
    u"Target Freq / Run Freq: compressor output / actual running frequency, Hz",
    u"Fan State: outdoor fan speed step (Stop: fan off)",
    u"4WV: four-way reversing valve coil (green: energised)",
    u"SV2: spray (liquid injection) solenoid valve (green: open)",
    u"PTC / Heater: PTC relay and crankcase heater outputs (green: on)",
    u"ForcedRun / RatedRun: forced or rated-frequency test operation (ON: active)",
    u"HP: indoor unit capacity, HP",
    u"RunMode: indoor operating mode (Cool, Heat, Dry, Fan, Auto, OFF)",
    u"Tset: set temperature of the indoor unit, °C",
    u"Tai: indoor return air temperature, °C",
    u"Tc1: indoor coil gas pipe temperature, °C",
    u"Tc2: indoor coil liquid pipe temperature, °C",
    u"Tm: indoor coil middle temperature, °C",
    u"PMVtar / PMVrun: target / actual opening of the unit's pulse motor valve (EEV), steps",
    u"FanSpeed: indoor fan speed setting (Low, Mid, High, Auto)",
    u"Pcode: capacity demand code of the indoor unit (0: no demand)",
    u"DiagCode: indoor diagnostic code, number of fault lamp flashes (0: normal)",
};

// The abbreviation labels are not numbered in a run, so entry n of the section goes to
// lblOutdoorDisp(abbreviationLabelIndexes[n - 1]).
inline constexpr std::array<int, 30> abbreviationLabelIndexes{
    28, 26, 27, 43, 30, 29, 44, 31, 32, 33, 34, 35, 36, 37, 38,
    39, 40, 41, 42, 64, 65, 66, 47, 54, 63, 46, 61, 60, 59, 58};

} // namespace kz
