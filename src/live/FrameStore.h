#pragma once

#include "link/FrameFormat.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kz {

// Eight raw bytes per indoor unit, as copied out of type-2 (status) and type-3 (sensor) frames.
using IndoorBytes = std::vector<std::array<std::uint8_t, 8>>;

// What the receiver keeps of the good frames and of the layout in force; the decoders read it.
struct FrameStore {
    // Zero bytes for the data of a frame type in layout A, the layout assumed at first.
    static std::vector<std::uint8_t> dataBytes(int type)
    {
        return std::vector<std::uint8_t>(
            static_cast<std::size_t>(FrameFormat::dataLength(type, false)));
    }

    static constexpr int defaultPulsesPerRev = 12;

    // Data bytes D1..Dn of the last good frame of each type; byte(type, k) reads Dk.
    std::array<std::vector<std::uint8_t>, 4> frameData{dataBytes(0), dataBytes(1), dataBytes(2),
                                                       dataBytes(3)};
    bool layoutB = false;
    std::int16_t fanPulsesPerRev = defaultPulsesPerRev;
    IndoorBytes indoorStatusBytes = IndoorBytes(4);
    IndoorBytes indoorSensorBytes = IndoorBytes(4);
    std::int16_t lastOutdoorBox = 57;

    int indoorUnitCount() const { return layoutB ? 5 : 4; }
    std::uint8_t byte(int type, int k) const
    {
        return frameData[static_cast<std::size_t>(type)][static_cast<std::size_t>(k - 1)];
    }
};

} // namespace kz
