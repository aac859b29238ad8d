#pragma once

#include "live/LiveRecord.h"
#include "systest/Criteria.h"
#include "systest/ReportGridModel.h"
#include "systest/TestRecord.h"
#include "systest/TestVerdict.h"

#include <cstdint>

namespace kz {

// EvaluateTest: judges the five-step sums against the criteria of the operating mode, marks the
// failing averages red and fills the conclusion column. The sums are compared with five times the
// thresholds, which is comparing the averages while staying in whole numbers.
class TestEvaluation {
public:
    struct Outcome {
        TestVerdict verdict;
        int connectedUnits = 1; // units with a P code, at least 1
    };

    // The five-step sums, column c at index c - 1.
    using Sums = TestRecord::Row;

    // Reads the mode and the P codes from the record as it stands; writes columns 7 and 8.
    static Outcome evaluate(const Sums& sums, const LiveRecord& record, const Criteria& criteria,
                            ReportGridModel& grid);

    // An indoor unit is there when it reports a P code; the others are "OFF" and unmeasured.
    static bool connected(const LiveRecord& record, int unit)
    {
        return record.unit(unit).Pcode > 0;
    }

    // The mean of three sums rounded to the nearest whole number.
    static std::int32_t AVE(std::int32_t a, std::int32_t b, std::int32_t c);
};

} // namespace kz
