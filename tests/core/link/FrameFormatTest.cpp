/*
 * Checks FrameFormat's checksum against two worked inputs, and that build() wraps data in the
 * type's two head bytes plus a checksum of the data alone. The second head byte is always the
 * complement of the first.
 */
#include "link/FrameFormat.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace kz;

namespace {

using Bytes = std::vector<std::uint8_t>;

} // namespace

TEST(FrameFormatTest, ChecksumExamples)
{
    const Bytes zeros(39, 0);
    // A plain byte sum would be 0 here, so the checksum is not simply the sum.
    EXPECT_EQ(FrameFormat::checksum(zeros), 0xFF);
    Bytes counting(39);
    std::iota(counting.begin(), counting.end(), std::uint8_t{1});
    EXPECT_EQ(FrameFormat::checksum(counting), 0x0B);
}

TEST(FrameFormatTest, BuildPutsHeadsAroundDataAndSumsOnlyTheData)
{
    const Bytes data{0x01, 0x02, 0xFE};
    for (int type = 0; type < FrameFormat::typeCount; ++type) {
        const Bytes frame = FrameFormat::build(type, data);
        const auto t = static_cast<std::size_t>(type);
        // The trailing 0x00 is the checksum of 01 02 FE alone; the head bytes are left out of it.
        EXPECT_EQ(frame,
                  (Bytes{FrameFormat::head1[t], FrameFormat::head2[t], 0x01, 0x02, 0xFE, 0x00}))
            << "type " << type;
        EXPECT_EQ(FrameFormat::head2[t], static_cast<std::uint8_t>(~FrameFormat::head1[t]));
    }
}
