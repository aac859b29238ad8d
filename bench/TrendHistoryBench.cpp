// The trend history at its bound: a whole day of frames appended (the ring wrapping at the end),
// and the 60-minute window the plots ask for once a second, thinned to what a chart draws, with
// and without silences of the line breaking the curves.

#include "history/TrendHistory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// One frame every 400 ms, as a line at 1200 baud delivers them.
constexpr std::int64_t frameMs = 400;

kz::LiveRecord recordAt(std::int64_t n)
{
    kz::LiveRecord r;
    r.Td = std::int16_t(70 + 10 * std::sin(double(n) / 500.0));
    r.Tc = 45;
    r.Ts = 8;
    r.Tao = 30;
    r.highPressure = 2600;
    r.lowPressure = 800;
    r.runFreq = std::int16_t(60 + n % 7);
    for (int unit = 1; unit <= 3; ++unit) {
        r.unit(unit).UnitOn = true;
        r.unit(unit).Tai = std::int16_t(22 + unit);
        r.unit(unit).Tm = std::int16_t(10 + n % 3);
    }
    return r;
}

void BM_AppendDay(benchmark::State& state)
{
    const kz::LiveRecord record = recordAt(1);
    for (auto _ : state) {
        kz::TrendHistory history;
        for (std::int64_t n = 0; n < std::int64_t(kz::TrendHistory::dayCapacity) + 1000; ++n)
            history.append(n * frameMs, record);
        benchmark::DoNotOptimize(history.size());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kz::TrendHistory::dayCapacity));
    state.counters["ringMB"] = double(kz::TrendHistory().memoryBound()) / 1e6;
}
BENCHMARK(BM_AppendDay)->Unit(benchmark::kMillisecond);

// Every channel of the last hour of a full ring: what one redraw of all four charts costs.
// Every channel's last hour, as one redraw of the trends asks for it.
void measureHourWindows(benchmark::State& state, const kz::TrendHistory& history, std::int64_t now)
{
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (int c = 0; c < kz::TrendHistory::channelCount; ++c)
            points += history.window(c, now, 60 * 60000).size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}

void BM_Window60Minutes(benchmark::State& state)
{
    kz::TrendHistory history;
    const std::int64_t frames = std::int64_t(kz::TrendHistory::dayCapacity);
    for (std::int64_t n = 0; n < frames; ++n)
        history.append(n * frameMs, recordAt(n));
    measureHourWindows(state, history, (frames - 1) * frameMs);
}
BENCHMARK(BM_Window60Minutes)->Unit(benchmark::kMillisecond);

// The same redraw when the link went down for half a minute every five minutes: each run between
// the silences is thinned on its own, which must cost about what one long run does.
void BM_Window60MinutesWithGaps(benchmark::State& state)
{
    kz::TrendHistory history;
    const std::int64_t frames = std::int64_t(kz::TrendHistory::dayCapacity);
    std::int64_t t = 0;
    for (std::int64_t n = 0; n < frames; ++n, t += frameMs) {
        if (n % (5 * 60000 / frameMs) == 0)
            t += 30000;
        // Frames come in their four types in turn, as the session appends them.
        history.append(t, recordAt(n), int(n % 4));
    }
    measureHourWindows(state, history, t - frameMs);
}
BENCHMARK(BM_Window60MinutesWithGaps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
