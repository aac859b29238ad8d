#pragma once

#include <QJsonObject>

namespace kz {

struct IndoorRecord;
struct LiveRecord;

// The live record as JSON, keyed by the record's own field names so that a capture decoded on
// the command line reads like the record the program holds. Flags become booleans, every other
// field a number; indoorUnits is an array of the five units, Unit A first.
namespace LiveRecordJson {

QJsonObject toJson(const LiveRecord& record);
QJsonObject toJson(const IndoorRecord& unit);

} // namespace LiveRecordJson
} // namespace kz
