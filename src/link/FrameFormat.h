#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kz {

// The outdoor unit's serial frame: H1, H2 = ~H1, data bytes D1..Dn, checksum.
// The checksum is 0xFF plus every data byte, modulo 256; the head is not summed.
namespace FrameFormat {

inline constexpr int typeCount = 4;
inline constexpr std::array<std::uint8_t, typeCount> head1{0x5A, 0x4B, 0x3C, 0x2D};
inline constexpr std::array<std::uint8_t, typeCount> head2{0xA5, 0xB4, 0xC3, 0xD2};

// Total frame length (head and checksum included) by type. Layout B carries five indoor units
// in types 2 and 3 where layout A carries four.
inline constexpr std::array<int, typeCount> lengthLayoutA{42, 56, 51, 53};
inline constexpr std::array<int, typeCount> lengthLayoutB{42, 56, 63, 57};
inline constexpr int longestFrame = 63;

inline constexpr int frameLength(int type, bool layoutB)
{
    return layoutB ? lengthLayoutB[static_cast<std::size_t>(type)]
                   : lengthLayoutA[static_cast<std::size_t>(type)];
}
inline constexpr int dataLength(int type, bool layoutB)
{
    return frameLength(type, layoutB) - 3;
}

// Type 0..3 for a first head byte, -1 for anything else.
inline constexpr int typeOfHead1(std::uint8_t b)
{
    for (int t = 0; t < typeCount; ++t) {
        if (head1[static_cast<std::size_t>(t)] == b)
            return t;
    }
    return -1;
}

inline constexpr std::uint8_t checksum(std::span<const std::uint8_t> data)
{
    unsigned sum = 0xFF;
    for (std::uint8_t b : data)
        sum += b;
    return static_cast<std::uint8_t>(sum & 0xFF);
}

// A complete frame of the given type around the data bytes (any length; the caller decides).
std::vector<std::uint8_t> build(int type, std::span<const std::uint8_t> data);

} // namespace FrameFormat
} // namespace kz
