/*
 * Builds the two constant tables of LiveField rows, one for LiveRecord and one for IndoorRecord,
 * and hands them out as spans. Each row comes from field<>, which takes a pointer to a data member
 * as its template argument and gets the record type from it. It marks bool members as Flag and all
 * others as Integer, and stores a readMember instantiation that widens the member to int64. The
 * arrays are constexpr with static storage, so the spans that outdoor() and indoor() return stay
 * valid for the whole run.
 */
#include "live/LiveFields.h"

#include "live/LiveRecord.h"

#include <type_traits>

namespace kz::LiveFields {

namespace {

// Only declared here; the partial specialization below matches only pointer-to-data-member types,
// so any other template argument fails to compile.
template <typename Member> struct MemberTraits;
template <typename Record, typename Value> struct MemberTraits<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};

// For example, RecordOf<&LiveRecord::Te> is LiveRecord, so each reader takes the record that owns
// the member.
template <auto member> using RecordOf = typename MemberTraits<decltype(member)>::RecordType;

template <auto member> std::int64_t readMember(const RecordOf<member>& record)
{
    // A bool reads as 0 or 1 and an int16 keeps its sign; the full uint16 range up to 65535 also
    // fits.
    return static_cast<std::int64_t>(record.*member);
}

template <auto member>
constexpr LiveField<RecordOf<member>> field(const char* name, const char* unit = "",
                                            double scale = 1.0, int decimals = 0)
{
    using Value = typename MemberTraits<decltype(member)>::ValueType;
    using Field = LiveField<RecordOf<member>>;
    // The member's type alone picks the kind: ptcOn is a bool and becomes Flag, while Tao is an
    // int16 and becomes Integer.
    const auto kind = std::is_same_v<Value, bool> ? Field::Kind::Flag : Field::Kind::Integer;
    // The brace order must match LiveField's member order: name, unit, scale, decimals, kind,
    // read.
    return {name, unit, scale, decimals, kind, &readMember<member>};
}

// In the order the tools have always listed them.
constexpr LiveField<LiveRecord> outdoorFields[] = {
    field<&LiveRecord::outdoorMode>("outdoorMode"),
    field<&LiveRecord::forcedRun>("forcedRun"),
    field<&LiveRecord::ratedRun>("ratedRun"),
    field<&LiveRecord::compStateTime>("compStateTime", "s"),
    field<&LiveRecord::defrostAccumTime>("defrostAccumTime", "s"),
    field<&LiveRecord::outdoorDiagCode>("outdoorDiagCode"),
    field<&LiveRecord::fanState>("fanState"),
    field<&LiveRecord::fourWayValve>("fourWayValve"),
    field<&LiveRecord::sprayValve>("sprayValve"),
    field<&LiveRecord::ptcOn>("ptcOn"),
    field<&LiveRecord::heaterOn>("heaterOn"),
    field<&LiveRecord::outputFreq>("outputFreq", "Hz"),
    field<&LiveRecord::runFreq>("runFreq", "Hz"),
    field<&LiveRecord::Tao>("Tao", "°C"),
    field<&LiveRecord::Te>("Te", "°C"),
    field<&LiveRecord::Ts>("Ts", "°C"),
    field<&LiveRecord::Td>("Td", "°C"),
    field<&LiveRecord::Tc>("Tc", "°C"),
    field<&LiveRecord::Tmave>("Tmave", "°C"),
    field<&LiveRecord::Toci>("Toci", "°C"),
    field<&LiveRecord::Tc2ave>("Tc2ave", "°C"),
    field<&LiveRecord::Fin>("Fin", "°C"),
    field<&LiveRecord::Idc>("Idc", "A", 0.2, 1),
    field<&LiveRecord::Imtr>("Imtr", "A", 0.2, 1),
    field<&LiveRecord::Tc2max>("Tc2max", "°C"),
    field<&LiveRecord::highPressure>("highPressure", "MPa", 0.001, 3),
    field<&LiveRecord::lowPressure>("lowPressure", "MPa", 0.001, 3),
};

// Raw values stay unscaled in the record; for HP, a raw 15 with scale 0.1 and 1 decimal is shown
// as 1.5.
constexpr LiveField<IndoorRecord> indoorFields[] = {
    field<&IndoorRecord::HP>("HP", "HP", 0.1, 1),
    field<&IndoorRecord::RunMode>("RunMode"),
    field<&IndoorRecord::Pcode>("Pcode"),
    field<&IndoorRecord::UnitOn>("UnitOn"),
    field<&IndoorRecord::DiagCode>("DiagCode"),
    field<&IndoorRecord::Tm>("Tm", "°C"),
    field<&IndoorRecord::Tc2>("Tc2", "°C"),
    field<&IndoorRecord::Tc1>("Tc1", "°C"),
    field<&IndoorRecord::Tai>("Tai", "°C"),
    field<&IndoorRecord::Tset>("Tset", "°C"),
    field<&IndoorRecord::FanSpeed>("FanSpeed"),
    field<&IndoorRecord::PMVtar>("PMVtar", "steps"),
    field<&IndoorRecord::PMVrun>("PMVrun", "steps"),
    field<&IndoorRecord::HealthOn>("HealthOn"),
};

} // namespace

std::span<const LiveField<LiveRecord>> outdoor()
{
    // The array converts to a span over all its rows.
    return outdoorFields;
}

std::span<const LiveField<IndoorRecord>> indoor()
{
    return indoorFields;
}

} // namespace kz::LiveFields
