#pragma once

#include "live/LiveRecord.h"

#include <array>
#include <cstdint>

namespace kz {

// testRecord: the samples of the current test and their running sums. Rows 1..5 hold the sample
// of each step, row 6 the sum of the steps taken so far. Values are kept in 32 bits: five valve
// openings near the top of their 16-bit range must still add up.
class TestRecord {
public:
    static constexpr int columnCount = 42; // 38..42 are never written
    static constexpr int stepCount = 5;
    static constexpr int sumRow = 6;

    // One row of the record, column c at index c - 1.
    using Row = std::array<std::int32_t, columnCount>;

    // Takes every quantity of the live record as it stands into the row of this step (1..5) and
    // adds it to the running sums.
    void takeStep(int step, const LiveRecord& record);
    void clearSums();

    // Column 1..42, row 1..6; 0 outside.
    std::int32_t value(int column, int row) const;
    std::int32_t sum(int column) const { return value(column, sumRow); }
    const Row& sums() const { return rows[sumRow - 1]; }

private:
    std::array<Row, sumRow> rows{};
};

} // namespace kz
