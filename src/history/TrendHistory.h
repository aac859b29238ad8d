#pragma once

#include "live/LiveRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kz {

// The trend plots' memory: a bounded ring of samples taken from the live record as frames are
// decoded, plus the marks of the system test (its start and its five sample times). The values
// are read through the live field table and kept raw, two bytes each, so a full day of frames
// stays near ten megabytes; the oldest sample makes room for the newest. Time is whatever clock
// the caller passes in milliseconds, so live data, a replay and the tests each bring their own.
class TrendHistory {
public:
    // What the plots draw. The indoor channels run Tai of units 1..5, then Tm of units 1..5.
    enum Channel : int {
        Td,
        Tc,
        Ts,
        Tao,
        highPressure,
        lowPressure,
        runFreq,
        firstTai,
        firstTm = firstTai + indoorUnitCount,
        channelCount = firstTm + indoorUnitCount
    };

    struct ChannelInfo {
        const char* name; // as the live field table names it; indoor ones get the unit's number
        const char* unit;
        double scale;   // shown value = raw value × scale
        int indoorUnit; // 1..5, or 0 for an outdoor value
    };

    enum class MarkKind { start, sample };
    struct Mark {
        std::int64_t timeMs;
        MarkKind kind;
        int step; // 0 for the start, 1..5 for the samples
    };

    struct Point {
        double timeMs;
        double value;           // shown value, scaled
        bool gapBefore = false; // the line was down (or the unit away) since the point before
    };

    // About 2.5 frames a second for a whole day.
    static constexpr std::size_t dayCapacity = 216000;
    static constexpr std::size_t maxMarks = 600;
    // A frame comes about every 0.4 s; drawn samples further apart than this had the line down
    // between them, and the plots leave the stretch empty rather than bridge it.
    static constexpr std::int64_t gapMs = 5000;

    explicit TrendHistory(std::size_t capacity = dayCapacity);

    static const ChannelInfo& channel(int channel);
    static Channel taiOf(int unit) { return Channel(firstTai + unit - 1); }
    static Channel tmOf(int unit) { return Channel(firstTm + unit - 1); }

    // A record every field of which holds a value (a test's record, a demo).
    void append(std::int64_t timeMs, const LiveRecord& record);
    // The record as a frame of frameType left it. A field is only taken once a frame that
    // carries it has been decoded since the history was cleared: until then the record holds
    // the zero it started with, which is no reading and is not drawn.
    void append(std::int64_t timeMs, const LiveRecord& record, int frameType);
    void markStart(std::int64_t timeMs);
    // Marks sample time `step` once; a repeated step (a grid redraw) adds nothing.
    void markStep(std::int64_t timeMs, int step);
    void clear();

    std::size_t size() const { return count; }
    std::size_t capacity() const { return limit; }
    // What the ring holds at most, whatever it holds now.
    std::size_t memoryBound() const { return capacity() * sizeof(Sample); }
    std::int64_t newestTimeMs() const;
    std::int64_t oldestTimeMs() const;

    // Samples with a time in [nowMs - spanMs, nowMs], of one channel, at most maxPoints of them:
    // the first and last of the span and each stretch's lowest and highest value survive the
    // thinning, so a spike never disappears from the plot. Indoor channels skip samples taken
    // while their unit was not connected. A point more than gapMs after the one before it is
    // marked gapBefore; thinning keeps both ends of every run between gaps.
    std::vector<Point> window(int channel, std::int64_t nowMs, std::int64_t spanMs,
                              std::size_t maxPoints = 2000) const;
    // Whether the unit was connected in any sample of the span.
    bool unitSeen(int unit, std::int64_t nowMs, std::int64_t spanMs) const;
    std::vector<Mark> marks(std::int64_t nowMs, std::int64_t spanMs) const;

private:
    struct Sample {
        std::int64_t timeMs;
        std::uint32_t valid; // bit c: channel c held a reading; ahead of raw, where it packs
        std::array<std::int16_t, channelCount> raw;
        std::uint8_t connected; // bit u-1 for unit u
    };

    void store(const Sample& sample);

    const Sample& at(std::size_t index) const; // 0 = oldest
    std::size_t firstAtOrAfter(std::int64_t timeMs) const;
    void dropOldMarks();

    std::size_t limit;
    // Reserved whole at once: the pages are only touched as samples arrive.
    std::vector<Sample> ring;
    std::size_t head = 0; // where the next sample goes once the ring is full
    std::size_t count = 0;
    std::vector<Mark> testMarks;
    std::uint8_t framesDecoded = 0; // bit t: a frame of type t since the last clear
};

// Ticks an engineer reads at a glance: a step of 1, 2 or 5 times a power of ten, the range
// widened to whole steps, and as many decimals as the step needs to be shown exactly.
struct AxisTicks {
    double low;
    double high;
    double step;
    int decimals;

    // At most maxIntervals steps over [low, high]; never a step finer than finestStep (the
    // resolution of the values, so a flat curve is not drawn against ticks it cannot reach).
    static AxisTicks nice(double low, double high, int maxIntervals, double finestStep);
};

} // namespace kz
