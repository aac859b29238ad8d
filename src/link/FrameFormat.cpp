/*
 * Builds a frame from the type's two head bytes, the data, and a checksum over the data alone. A
 * type outside 0..3 makes at() throw.
 */
#include "link/FrameFormat.h"

namespace kz::FrameFormat {

std::vector<std::uint8_t> build(int type, std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(data.size() + 3);
    frame.push_back(head1.at(static_cast<std::size_t>(type)));
    frame.push_back(head2.at(static_cast<std::size_t>(type)));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(checksum(data));
    return frame;
}

} // namespace kz::FrameFormat
