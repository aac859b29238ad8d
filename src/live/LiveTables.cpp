/*
 * Derives pressures and fan speed from decoded values. pressureAt clamps a temperature into the
 * saturation table. updatePressures picks the temperatures by outdoorMode and writes both pressure
 * fields.
 */
#include "live/LiveTables.h"

#include "live/LiveRecord.h"

#include <algorithm>

namespace kz {

std::uint16_t pressureAt(int temperature)
{
    const int last = static_cast<int>(satPressureTable.size()) - 1;
    // For example, 20 °C gives index 50 and 1353 kPa; -40 °C clamps to 0 (172) and 100 °C clamps
    // to 95 (4164).
    const int index = std::clamp(temperature - satPressureMinTemp, 0, last);
    return satPressureTable[static_cast<std::size_t>(index)];
}

void updatePressures(LiveRecord& record)
{
    switch (record.outdoorMode) {
    case 2:
        // The largest table value, 4164, fits in int16, so the cast keeps every value.
        record.highPressure = static_cast<std::int16_t>(pressureAt(record.Tmave));
        record.lowPressure = static_cast<std::int16_t>(pressureAt(record.Te));
        break;
    case 1:
    case 3:
        record.highPressure = static_cast<std::int16_t>(pressureAt(record.Tc));
        record.lowPressure = static_cast<std::int16_t>(pressureAt(record.Tc2ave));
        break;
    default:
        break;
    }
}

double fanSpeedRpm(unsigned period, int pulsesPerRev)
{
    // A pulse count of 0 only comes from a unit that reports none; no speed can be derived.
    if (period == 0 || pulsesPerRev <= 0)
        return 0.0;
    // For example, a period of 1250 with 2 pulses per revolution gives 3750000 / 2500 = 1500 rpm.
    return 3750000.0 / (static_cast<double>(pulsesPerRev) * period);
}

} // namespace kz
