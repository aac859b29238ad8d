#pragma once

#include <cstdint>
#include <span>

namespace kz {

struct IndoorRecord;
struct LiveRecord;

// One row per field of the live record: its name as the program and its files know it, the unit
// the value is counted in, how to show it, and how to read it. Whatever lists the record (the
// JSON lines of the tools, the monitor, trend plots, report columns) walks these tables, so a
// field added to the record is one more row here.
template <typename Record> struct LiveField {
    enum class Kind { Integer, Flag };

    const char* name;
    const char* unit; // of the shown value; "" for codes, modes and flags
    double scale;     // shown value = raw value × scale
    int decimals;     // of the shown value
    Kind kind;
    std::int64_t (*read)(const Record&);
};

namespace LiveFields {

std::span<const LiveField<LiveRecord>> outdoor();
std::span<const LiveField<IndoorRecord>> indoor();

} // namespace LiveFields
} // namespace kz
