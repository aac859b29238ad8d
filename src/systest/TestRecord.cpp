/*
 * Stores one sample row per test step and adds each sample into a running sum row that the
 * evaluation reads.
 */
#include "systest/TestRecord.h"

#include "systest/TestQuantities.h"

namespace kz {

void TestRecord::takeStep(int step, const LiveRecord& record)
{
    // Taking a step twice overwrites its sample but adds to the sums again; only clearSums resets
    // them.
    if (step < 1 || step > stepCount)
        return;
    auto& sample = rows[static_cast<std::size_t>(step - 1)];
    auto& sums = rows[sumRow - 1];
    for (int c = 1; c <= TestQuantities::count; ++c) {
        const auto i = static_cast<std::size_t>(c - 1);
        sample[i] = TestQuantities::at(c).read(record);
        sums[i] += sample[i];
    }
}

void TestRecord::clearSums()
{
    rows[sumRow - 1].fill(0);
}

std::int32_t TestRecord::value(int column, int row) const
{
    if (column < 1 || column > columnCount || row < 1 || row > sumRow)
        return 0;
    return rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

} // namespace kz
