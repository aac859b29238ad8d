/*
 * Builds at compile time the table of the 37 sampled quantities, twelve outdoor rows and then five
 * per indoor unit A..E, so that column c is entry c - 1. It also formats their sample and average
 * values for the report grid. Each entry keeps one reader: outdoor entries read the live record,
 * and indoor entries read the unit's record chosen by TestQuantity::read.
 */
#include "systest/TestQuantities.h"

namespace kz {

namespace {

using Shown = TestQuantity::Shown;

constexpr TestQuantity outdoor(const char* name, std::int32_t (*read)(const LiveRecord&),
                               Shown shown = Shown::whole)
{
    // Unit 0 and a null indoor reader mark an outdoor quantity.
    return {name, shown, 0, read, nullptr};
}

constexpr TestQuantity indoor(int unit, const char* name, std::int32_t (*read)(const IndoorRecord&))
{
    return {name, Shown::whole, unit, nullptr, read};
}

// One indoor unit's five rows.
constexpr std::array<TestQuantity, TestQuantities::perIndoorUnit> indoorRows(int unit)
{
    // The order Tai, Tc1, Tc2, Tm, PMV must match the offsets indoorColumn uses.
    return {{
        indoor(unit, "Tai", [](const IndoorRecord& r) -> std::int32_t { return r.Tai; }),
        indoor(unit, "Tc1", [](const IndoorRecord& r) -> std::int32_t { return r.Tc1; }),
        indoor(unit, "Tc2", [](const IndoorRecord& r) -> std::int32_t { return r.Tc2; }),
        indoor(unit, "Tm", [](const IndoorRecord& r) -> std::int32_t { return r.Tm; }),
        indoor(unit, "PMV", [](const IndoorRecord& r) -> std::int32_t { return r.PMVrun; }),
    }};
}

constexpr std::array<TestQuantity, TestQuantities::outdoorCount> outdoorRows{{
    outdoor("FreqRun", [](const LiveRecord& r) -> std::int32_t { return r.runFreq; }),
    outdoor("Tmave", [](const LiveRecord& r) -> std::int32_t { return r.Tmave; }),
    outdoor("Tc2ave", [](const LiveRecord& r) -> std::int32_t { return r.Tc2ave; }),
    outdoor("Td", [](const LiveRecord& r) -> std::int32_t { return r.Td; }),
    outdoor("Ts", [](const LiveRecord& r) -> std::int32_t { return r.Ts; }),
    outdoor("Te", [](const LiveRecord& r) -> std::int32_t { return r.Te; }),
    outdoor("Tao", [](const LiveRecord& r) -> std::int32_t { return r.Tao; }),
    outdoor("Tc", [](const LiveRecord& r) -> std::int32_t { return r.Tc; }),
    outdoor("Toci", [](const LiveRecord& r) -> std::int32_t { return r.Toci; }),
    outdoor(
        "Pd(Mpa)", [](const LiveRecord& r) -> std::int32_t { return r.highPressure; },
        Shown::pressure),
    outdoor(
        "Ps(Mpa)", [](const LiveRecord& r) -> std::int32_t { return r.lowPressure; },
        Shown::pressure),
    outdoor(
        "Idc", [](const LiveRecord& r) -> std::int32_t { return r.Idc; }, Shown::current),
}};

// Filled in the same order as the report rows: 12 outdoor entries plus 5 × 5 indoor entries bring
// i to exactly count.
constexpr std::array<TestQuantity, TestQuantities::count> allRows = [] {
    std::array<TestQuantity, TestQuantities::count> rows{};
    std::size_t i = 0;
    for (const TestQuantity& q : outdoorRows)
        rows[i++] = q;
    for (int unit = 1; unit <= indoorUnitCount; ++unit) {
        for (const TestQuantity& q : indoorRows(unit))
            rows[i++] = q;
    }
    return rows;
}();

QString decimals(double value, int places)
{
    // Fixed-point formatting always prints the given number of decimals, so 2.9 MPa shows as
    // 2.900.
    return QString::number(value, 'f', places);
}

} // namespace

namespace TestQuantities {

const TestQuantity& at(int column)
{
    // Valid columns are 1..37; any other column makes at() throw std::out_of_range.
    return allRows.at(static_cast<std::size_t>(column - 1));
}

QString stepText(int column, std::int32_t value)
{
    switch (at(column).shown) {
    case Shown::pressure:
        return decimals(value / 1000.0, 3);
    case Shown::current:
        return decimals(value * 0.2, 1);
    case Shown::whole:
        break;
    }
    return QString::number(value);
}

// The average is the sum over five; the pressure and current rows keep their units' scaling.
QString averageText(int column, std::int32_t sum)
{
    // Multiplying by 0.2 divides the sum by the five steps: a pressure sum of 14500 gives 2.900, a
    // current sum of 420 gives 16.8, and a whole sum of 453 gives 90.6.
    switch (at(column).shown) {
    case Shown::pressure:
        return decimals(sum / 1000.0 * 0.2, 3);
    case Shown::current:
        return decimals(sum * 0.2 * 0.2, 1);
    case Shown::whole:
        break;
    }
    return decimals(sum * 0.2, 1);
}

} // namespace TestQuantities

} // namespace kz
