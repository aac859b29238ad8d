#pragma once

namespace kz {

// One outdoor unit serves up to five indoor units, Unit A..E. Every table of indoor units, from
// the frames to the report, is this long.
inline constexpr int indoorUnitCount = 5;

// The outdoor unit and its indoor positions, the outdoor unit at index 0.
inline constexpr int systemUnitCount = indoorUnitCount + 1;

} // namespace kz
