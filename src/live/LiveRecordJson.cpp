#include "live/LiveRecordJson.h"

#include "live/LiveRecord.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <array>
#include <type_traits>

namespace kz::LiveRecordJson {

namespace {

template <typename Member> struct MemberTraits;
template <typename Record, typename Value> struct MemberTraits<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};

template <auto member> using RecordOf = typename MemberTraits<decltype(member)>::RecordType;

template <auto member> QJsonValue readMember(const RecordOf<member>& record)
{
    using Value = typename MemberTraits<decltype(member)>::ValueType;
    if constexpr (std::is_same_v<Value, bool>)
        return record.*member;
    else
        return static_cast<qint64>(record.*member);
}

template <typename Record> struct Field {
    const char* name;
    QJsonValue (*read)(const Record&);
};

template <auto member> constexpr Field<RecordOf<member>> field(const char* name)
{
    return {name, &readMember<member>};
}

constexpr std::array outdoorFields{
    field<&LiveRecord::outdoorMode>("outdoorMode"),
    field<&LiveRecord::forcedRun>("forcedRun"),
    field<&LiveRecord::ratedRun>("ratedRun"),
    field<&LiveRecord::compStateTime>("compStateTime"),
    field<&LiveRecord::defrostAccumTime>("defrostAccumTime"),
    field<&LiveRecord::outdoorDiagCode>("outdoorDiagCode"),
    field<&LiveRecord::fanState>("fanState"),
    field<&LiveRecord::fourWayValve>("fourWayValve"),
    field<&LiveRecord::sprayValve>("sprayValve"),
    field<&LiveRecord::ptcOn>("ptcOn"),
    field<&LiveRecord::heaterOn>("heaterOn"),
    field<&LiveRecord::outputFreq>("outputFreq"),
    field<&LiveRecord::runFreq>("runFreq"),
    field<&LiveRecord::Tao>("Tao"),
    field<&LiveRecord::Te>("Te"),
    field<&LiveRecord::Ts>("Ts"),
    field<&LiveRecord::Td>("Td"),
    field<&LiveRecord::Tc>("Tc"),
    field<&LiveRecord::Tmave>("Tmave"),
    field<&LiveRecord::Toci>("Toci"),
    field<&LiveRecord::Tc2ave>("Tc2ave"),
    field<&LiveRecord::Fin>("Fin"),
    field<&LiveRecord::Idc>("Idc"),
    field<&LiveRecord::Imtr>("Imtr"),
    field<&LiveRecord::Tc2max>("Tc2max"),
    field<&LiveRecord::highPressure>("highPressure"),
    field<&LiveRecord::lowPressure>("lowPressure"),
};

constexpr std::array indoorFields{
    field<&IndoorRecord::HP>("HP"),
    field<&IndoorRecord::RunMode>("RunMode"),
    field<&IndoorRecord::Pcode>("Pcode"),
    field<&IndoorRecord::UnitOn>("UnitOn"),
    field<&IndoorRecord::DiagCode>("DiagCode"),
    field<&IndoorRecord::Tm>("Tm"),
    field<&IndoorRecord::Tc2>("Tc2"),
    field<&IndoorRecord::Tc1>("Tc1"),
    field<&IndoorRecord::Tai>("Tai"),
    field<&IndoorRecord::Tset>("Tset"),
    field<&IndoorRecord::FanSpeed>("FanSpeed"),
    field<&IndoorRecord::PMVtar>("PMVtar"),
    field<&IndoorRecord::PMVrun>("PMVrun"),
    field<&IndoorRecord::HealthOn>("HealthOn"),
};

template <typename Record, std::size_t count>
QJsonObject fieldsToJson(const std::array<Field<Record>, count>& fields, const Record& record)
{
    QJsonObject object;
    for (const Field<Record>& f : fields)
        object.insert(QLatin1String(f.name), f.read(record));
    return object;
}

} // namespace

QJsonObject toJson(const IndoorRecord& unit)
{
    return fieldsToJson(indoorFields, unit);
}

QJsonObject toJson(const LiveRecord& record)
{
    QJsonObject object = fieldsToJson(outdoorFields, record);
    QJsonArray units;
    for (const IndoorRecord& unit : record.indoorUnits)
        units.append(toJson(unit));
    object.insert(QLatin1String("indoorUnits"), units);
    return object;
}

} // namespace kz::LiveRecordJson
