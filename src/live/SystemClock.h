#pragma once

#include <QString>

#include <cstdint>

namespace kz {

struct LiveRecord;

// The compressor and defrost clocks of the operation tab. A type-0 frame sets them from the
// record; between frames they run on one second per tick, but only while bytes keep arriving.
class SystemClock {
public:
    std::int32_t compClockSeconds = 0;
    std::int32_t defrostClockSeconds = 0;

    void reload(const LiveRecord& record);
    // One Timer3 tick: counts on when there was line activity since the last tick, and clears
    // the activity flag.
    void tick(const LiveRecord& record, bool commActivity);

    // hh:mm:ss, each "00"; the hours grow past two digits when needed.
    static QString format(std::int32_t seconds);
};

} // namespace kz
