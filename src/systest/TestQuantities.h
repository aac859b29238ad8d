#pragma once

#include "live/LiveRecord.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kz {

// The 37 quantities the system test samples, in the order of the test record's columns and the
// report grid's rows: twelve of the outdoor unit, then five for each indoor unit A..E.
struct TestQuantity {
    // How a value is written into the report grid.
    enum class Shown {
        whole,    // as it is: 91, -3
        pressure, // kPa as MPa with three decimals: 2900 → "2.900"
        current,  // 0.2 A steps as amperes with one decimal: 84 → "16.8"
    };

    const char* name; // the row name of the report grid, never translated
    Shown shown;
    int unit; // 0 for the outdoor unit, 1..5 for Unit A..Unit E
    std::int32_t (*readOutdoor)(const LiveRecord&);
    std::int32_t (*readIndoor)(const IndoorRecord&);

    std::int32_t read(const LiveRecord& record) const
    {
        return unit == 0 ? readOutdoor(record) : readIndoor(record.unit(unit));
    }
};

namespace TestQuantities {

constexpr int count = 37;
constexpr int outdoorCount = 12;
constexpr int perIndoorUnit = 5;

// Columns by name, as the evaluation reads them (1-based, as the grid rows).
constexpr int FreqRun = 1, Tmave = 2, Tc2ave = 3, Td = 4, Ts = 5, Te = 6, Tao = 7, Tc = 8, Toci = 9,
              Pd = 10, Ps = 11, Idc = 12;
// The column of an indoor quantity of unit u: offset 0 Tai, 1 Tc1, 2 Tc2, 3 Tm, 4 PMV.
constexpr int indoorTai = 0, indoorTc1 = 1, indoorTc2 = 2, indoorTm = 3, indoorPmv = 4;
constexpr int indoorColumn(int unit, int offset)
{
    return outdoorCount + 1 + perIndoorUnit * (unit - 1) + offset;
}

// Column c (1..count).
const TestQuantity& at(int column);

// The text of one sample of column c, and of the average of five samples given their sum.
QString stepText(int column, std::int32_t value);
QString averageText(int column, std::int32_t sum);

} // namespace TestQuantities

} // namespace kz
