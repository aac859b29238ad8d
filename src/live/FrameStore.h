#pragma once

#include "link/FrameFormat.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kz {

// Eight raw bytes per indoor unit, as copied out of type-2 (status) and type-3 (sensor) frames.
using IndoorBytes = std::vector<std::array<std::uint8_t, 8>>;

// What the live feed keeps of the good frames and of the layout in force; the decoders read it.
struct FrameStore {
    // Zero bytes for the data of a frame type in a layout.
    static std::vector<std::uint8_t> dataBytes(int type, bool layoutB = false)
    {
        return std::vector<std::uint8_t>(
            static_cast<std::size_t>(FrameFormat::dataLength(type, layoutB)));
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

    // The data of a good frame of its type, cut or padded to that type's length in the layout
    // in force, so a decoder never reads past what it expects.
    void storeFrame(int type, std::span<const std::uint8_t> data)
    {
        auto& target = frameData[static_cast<std::size_t>(type)];
        const std::size_t length = static_cast<std::size_t>(FrameFormat::dataLength(type, layoutB));
        target.assign(length, 0);
        std::copy_n(data.begin(), std::min(length, data.size()), target.begin());
    }

    // The layout decides how many indoor units the frames of types 2 and 3 carry; what was kept
    // of them in the other layout means nothing any more. Layout B brings its own pulse count.
    void switchLayout(bool toB, std::int16_t pulsesChoice)
    {
        for (int type : {2, 3})
            frameData[static_cast<std::size_t>(type)] = dataBytes(type, toB);
        const std::size_t units = toB ? 5 : 4;
        indoorStatusBytes.assign(units, {});
        indoorSensorBytes.assign(units, {});
        fanPulsesPerRev = toB ? std::int16_t{defaultPulsesPerRev} : pulsesChoice;
        lastOutdoorBox = toB ? 58 : 57;
        layoutB = toB;
    }
};

} // namespace kz
