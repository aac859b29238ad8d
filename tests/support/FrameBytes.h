#pragma once

#include "link/FrameFormat.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <vector>

namespace kz::test {

// A whole frame with the given data bytes set (Dk numbered from 1), the rest 0; layout A unless
// told otherwise.
inline QByteArray frameBytes(int type, const std::map<int, std::uint8_t>& data = {},
                             bool layoutB = false)
{
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(FrameFormat::dataLength(type, layoutB)), 0);
    for (const auto& [k, value] : data)
        bytes[static_cast<std::size_t>(k - 1)] = value;
    const std::vector<std::uint8_t> frame = FrameFormat::build(type, bytes);
    return QByteArray(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
}

} // namespace kz::test
