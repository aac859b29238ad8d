#pragma once

#include "live/LiveRecord.h"

#include <array>
#include <cstdint>

namespace kz {

// demoTable: canned readings of a cooling run that passes the test, five steps of them. In demo
// mode every test step loads its row into the live record in place of the decoded values, so the
// test can be shown without an air conditioner running. Slots are numbered as the outdoor unit's
// readings were when the table was drawn up; the slot map says what each one feeds.
class DemoTable {
public:
    static constexpr int slotCount = 160;
    static constexpr int rowCount = 10;

    DemoTable();

    // Slot 1..160 of step row 1..10; 0 outside.
    std::uint16_t value(int slot, int row) const;

    // Copies row `row` into the fields its slots feed; unit E takes the values of unit D.
    void loadStep(int row, LiveRecord& record) const;

private:
    std::array<std::array<std::uint16_t, slotCount>, rowCount> values{};
};

} // namespace kz
