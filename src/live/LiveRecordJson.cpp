/*
 * Writes records as QJsonObject by walking the LiveFields tables. The outdoor object gets one key
 * per outdoor field, then an "indoorUnits" array with one object per IndoorRecord in array order.
 */
#include "live/LiveRecordJson.h"

#include "live/LiveFields.h"
#include "live/LiveRecord.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

namespace kz::LiveRecordJson {

namespace {

template <typename Record>
QJsonObject fieldsToJson(std::span<const LiveField<Record>> fields, const Record& record)
{
    QJsonObject object;
    for (const LiveField<Record>& f : fields) {
        // Values go out raw, with scale not applied: an Idc of 7 is written as 7, not 1.4.
        const std::int64_t value = f.read(record);
        // A Flag is written as a boolean, true for any nonzero value.
        if (f.kind == LiveField<Record>::Kind::Flag)
            object.insert(QLatin1String(f.name), value != 0);
        else
            object.insert(QLatin1String(f.name), static_cast<qint64>(value));
    }
    return object;
}

} // namespace

QJsonObject toJson(const IndoorRecord& unit)
{
    return fieldsToJson(LiveFields::indoor(), unit);
}

QJsonObject toJson(const LiveRecord& record)
{
    QJsonObject object = fieldsToJson(LiveFields::outdoor(), record);
    QJsonArray units;
    for (const IndoorRecord& unit : record.indoorUnits)
        units.append(toJson(unit));
    object.insert(QLatin1String("indoorUnits"), units);
    return object;
}

} // namespace kz::LiveRecordJson
