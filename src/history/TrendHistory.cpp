/*
 * Keeps a bounded ring of timestamped samples of the plotted channels: the outdoor fields first,
 * then Tai and Tm for each indoor unit. Each value is stored as a clamped 16-bit raw value, with
 * one bit per channel marking it valid and one bit per indoor unit marking it present. Validity
 * depends on which frame types have been decoded since clear, so a channel plots only once every
 * frame it needs has arrived. window selects a channel's samples in a time span, marks the gaps
 * and thins each run to a point budget. marks gives the test starts and steps in a span, and
 * AxisTicks::nice picks round axis bounds and steps.
 */
#include "history/TrendHistory.h"

#include "live/LiveFields.h"
#include "live/OperationDisplay.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace kz {

namespace {

// The plotted fields as the live field table names them, in channel order.
constexpr const char* outdoorNames[] = {"Td",           "Tc",          "Ts",     "Tao",
                                        "highPressure", "lowPressure", "runFreq"};
// The outdoor channels come first, so firstTai equals the number of outdoor names.
static_assert(std::size(outdoorNames) == std::size_t(TrendHistory::firstTai));
static_assert(TrendHistory::channelCount <= 32, "one validity bit per channel");

constexpr std::uint8_t frame(int type)
{
    return std::uint8_t(1u << type);
}

// The frame types a channel's value comes from, as the decoders fill the record: the outdoor
// temperatures come in type 1, the running frequency and the mode in type 0, the pressures are
// derived from the mode and type-1 temperatures, and an indoor unit's presence comes in type 2
// and its sensors in type 3.
constexpr std::uint8_t framesNeeded(int channel)
{
    switch (channel) {
    case TrendHistory::Td:
    case TrendHistory::Tc:
    case TrendHistory::Ts:
    case TrendHistory::Tao:
        return frame(1);
    case TrendHistory::highPressure:
    case TrendHistory::lowPressure:
        // A pressure needs both types, so it stays invalid until a type 0 and a type 1 frame have
        // each been decoded.
        return frame(0) | frame(1);
    case TrendHistory::runFreq:
        return frame(0);
    default:
        return frame(2) | frame(3);
    }
}

constexpr std::uint32_t allChannels = (1u << TrendHistory::channelCount) - 1;

template <typename Record>
const LiveField<Record>& findField(std::span<const LiveField<Record>> fields, const char* name)
{
    const auto found = std::find_if(fields.begin(), fields.end(), [name](const auto& field) {
        return std::string_view(field.name) == name;
    });
    // The names above are fixed; a renamed field is a programming error caught by the tests.
    Q_ASSERT(found != fields.end());
    return *found;
}

struct Reader {
    TrendHistory::ChannelInfo info;
    const LiveField<LiveRecord>* outdoor = nullptr;
    const LiveField<IndoorRecord>* indoor = nullptr;
};

// Resolves each channel's field once: outdoor channels read the record itself, and indoor channels
// read one unit's record. The indoor channels are grouped by kind, all Tai units and then all Tm
// units, giving channel firstTai + kind * indoorUnitCount + unit - 1.
std::array<Reader, TrendHistory::channelCount> makeReaders()
{
    std::array<Reader, TrendHistory::channelCount> readers{};
    for (int c = 0; c < TrendHistory::firstTai; ++c) {
        const auto& field = findField(LiveFields::outdoor(), outdoorNames[c]);
        readers[std::size_t(c)] = {{field.name, field.unit, field.scale, 0}, &field, nullptr};
    }
    static const char* const indoorNames[] = {"Tai", "Tm"};
    for (int kind = 0; kind < 2; ++kind) {
        const auto& field = findField(LiveFields::indoor(), indoorNames[kind]);
        for (int unit = 1; unit <= indoorUnitCount; ++unit) {
            const int c = TrendHistory::firstTai + kind * indoorUnitCount + unit - 1;
            readers[std::size_t(c)] = {
                {field.name, field.unit, field.scale, unit}, nullptr, &field};
        }
    }
    return readers;
}

const std::array<Reader, TrendHistory::channelCount>& readers()
{
    // Built on first use and shared afterwards, so the lookups by name run only once.
    static const auto table = makeReaders();
    return table;
}

std::int16_t toRaw(std::int64_t value)
{
    // Out-of-range values are pinned rather than wrapped: 40000 is stored as 32767.
    return std::int16_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

// Keeps the first and last point and, per stretch of the rest, its lowest and highest value in
// the order they came.
std::vector<TrendHistory::Point> thin(const std::vector<TrendHistory::Point>& points,
                                      std::size_t maxPoints)
{
    // Below 4 there would be no room for a bucket's low and high between the two ends.
    maxPoints = std::max<std::size_t>(maxPoints, 4);
    if (points.size() <= maxPoints)
        return points;
    std::vector<TrendHistory::Point> out;
    out.reserve(maxPoints);
    out.push_back(points.front());
    const std::size_t inner = points.size() - 2;
    // Each bucket adds at most two points, so the result stays within maxPoints. With 1002 points
    // and maxPoints 10 there are 1000 inner points and 4 buckets, covering indexes 1-250, 251-500,
    // 501-750 and 751-1000.
    const std::size_t buckets = (maxPoints - 2) / 2;
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t begin = 1 + b * inner / buckets;
        const std::size_t end = 1 + (b + 1) * inner / buckets;
        if (begin == end)
            continue;
        std::size_t low = begin;
        std::size_t high = begin;
        for (std::size_t i = begin + 1; i < end; ++i) {
            if (points[i].value < points[low].value)
                low = i;
            if (points[i].value > points[high].value)
                high = i;
        }
        // Low and high go out in their original order so the line keeps its shape; a flat bucket
        // adds one point.
        out.push_back(points[std::min(low, high)]);
        if (low != high)
            out.push_back(points[std::max(low, high)]);
    }
    out.push_back(points.back());
    return out;
}

// Thins each run between gaps on its own, with a share of maxPoints as large as its share of the
// points, so both ends of every run (where the line breaks) survive.
std::vector<TrendHistory::Point> thinRuns(const std::vector<TrendHistory::Point>& points,
                                          std::size_t maxPoints)
{
    if (points.size() <= maxPoints)
        return points;
    std::vector<TrendHistory::Point> out;
    std::size_t begin = 0;
    while (begin < points.size()) {
        std::size_t end = begin + 1;
        // A run ends just before the next point flagged as following a gap.
        while (end < points.size() && !points[end].gapBefore)
            ++end;
        const std::vector<TrendHistory::Point> run(points.begin() + std::ptrdiff_t(begin),
                                                   points.begin() + std::ptrdiff_t(end));
        // With 1000 points, a budget of 100 and a run of 300, the run gets 30; thin raises any
        // share below 4 to 4.
        const std::size_t share = maxPoints * run.size() / points.size();
        for (const TrendHistory::Point& p : thin(run, share))
            out.push_back(p);
        begin = end;
    }
    return out;
}

} // namespace

// A capacity of 0 is raised to 1, so the index arithmetic in the ring never divides by zero.
TrendHistory::TrendHistory(std::size_t capacity) : limit(std::max<std::size_t>(capacity, 1))
{
    ring.reserve(limit);
}

const TrendHistory::ChannelInfo& TrendHistory::channel(int channel)
{
    return readers().at(std::size_t(channel)).info;
}

void TrendHistory::append(std::int64_t timeMs, const LiveRecord& record)
{
    // A full record carries every frame type, so from now on all channels count as valid.
    framesDecoded = frame(0) | frame(1) | frame(2) | frame(3);
    append(timeMs, record, 0);
}

void TrendHistory::append(std::int64_t timeMs, const LiveRecord& record, int frameType)
{
    if (frameType >= 0 && frameType < 8)
        framesDecoded |= frame(frameType);
    Sample sample{};
    sample.timeMs = timeMs;
    for (std::size_t c = 0; c < channelCount; ++c) {
        const Reader& reader = readers()[c];
        if (reader.outdoor) {
            sample.raw[c] = toRaw(reader.outdoor->read(record));
        } else {
            sample.raw[c] = toRaw(reader.indoor->read(record.unit(reader.info.indoorUnit)));
        }
        const std::uint8_t needed = framesNeeded(int(c));
        // The bits build up until clear: after only type 1 frames, Td, Tc, Ts and Tao are valid,
        // while the pressures and runFreq are not.
        if ((framesDecoded & needed) == needed)
            sample.valid |= 1u << c;
    }
    for (int unit = 1; unit <= indoorUnitCount; ++unit) {
        if (!OperationDisplay::isAbsent(record.unit(unit)))
            sample.connected |= std::uint8_t(1u << (unit - 1));
    }
    // A sample with no valid channel is dropped, so nothing is stored before the first useful
    // frame type arrives.
    if (sample.valid == 0)
        return;
    store(sample);
}

void TrendHistory::store(const Sample& sample)
{
    // The ring grows to limit with head at 0. After that each sample overwrites the oldest one at
    // head and head moves on, so head always indexes the oldest sample.
    if (ring.size() < limit) {
        ring.push_back(sample);
    } else {
        ring[head] = sample;
        head = (head + 1) % ring.size();
    }
    count = ring.size();
    dropOldMarks();
}

void TrendHistory::markStart(std::int64_t timeMs)
{
    testMarks.push_back({timeMs, MarkKind::start, 0});
    dropOldMarks();
}

void TrendHistory::markStep(std::int64_t timeMs, int step)
{
    const auto lastStart = std::find_if(testMarks.rbegin(), testMarks.rend(), [](const Mark& mark) {
        return mark.kind == MarkKind::start;
    });
    // Only marks after the latest start are searched; with no start yet, lastStart is rend and
    // every mark is searched. A step is therefore marked once per test.
    const bool seen = std::any_of(testMarks.rbegin(), lastStart,
                                  [step](const Mark& mark) { return mark.step == step; });
    if (step < 1 || seen)
        return;
    testMarks.push_back({timeMs, MarkKind::sample, step});
    dropOldMarks();
}

void TrendHistory::clear()
{
    ring.clear();
    head = 0;
    count = 0;
    testMarks.clear();
    framesDecoded = 0;
}

std::int64_t TrendHistory::newestTimeMs() const
{
    return count == 0 ? 0 : at(count - 1).timeMs;
}

std::int64_t TrendHistory::oldestTimeMs() const
{
    return count == 0 ? 0 : at(0).timeMs;
}

const TrendHistory::Sample& TrendHistory::at(std::size_t index) const
{
    // Logical index 0 is the oldest sample and count - 1 the newest.
    return ring[(head + index) % ring.size()];
}

// A binary search over the ring in logical order, which relies on samples being appended in time
// order. It returns count when every sample is earlier.
std::size_t TrendHistory::firstAtOrAfter(std::int64_t timeMs) const
{
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (at(mid).timeMs < timeMs)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::vector<TrendHistory::Point> TrendHistory::window(int channel, std::int64_t nowMs,
                                                      std::int64_t spanMs,
                                                      std::size_t maxPoints) const
{
    std::vector<Point> points;
    if (channel < 0 || channel >= channelCount)
        return points;
    const ChannelInfo& info = readers()[std::size_t(channel)].info;
    // Outdoor channels have indoorUnit 0 and so no unit bit, which means presence is not checked
    // for them.
    const std::uint8_t unitBit = info.indoorUnit ? std::uint8_t(1u << (info.indoorUnit - 1)) : 0;
    const std::uint32_t channelBit = 1u << channel;
    std::int64_t previous = 0;
    for (std::size_t i = firstAtOrAfter(nowMs - spanMs); i < count; ++i) {
        const Sample& sample = at(i);
        if (sample.timeMs > nowMs)
            break;
        if (!(sample.valid & channelBit) || (unitBit && !(sample.connected & unitBit)))
            continue;
        // The first point never starts a gap. A later one does when it comes more than gapMs after
        // the previous point kept, so a stretch of invalid or absent samples also breaks the line.
        const bool gap = !points.empty() && sample.timeMs - previous > gapMs;
        points.push_back(
            {double(sample.timeMs), sample.raw[std::size_t(channel)] * info.scale, gap});
        previous = sample.timeMs;
    }
    return thinRuns(points, maxPoints);
}

bool TrendHistory::unitSeen(int unit, std::int64_t nowMs, std::int64_t spanMs) const
{
    if (unit < 1 || unit > indoorUnitCount)
        return false;
    for (std::size_t i = firstAtOrAfter(nowMs - spanMs); i < count && at(i).timeMs <= nowMs; ++i) {
        if (at(i).connected & (1u << (unit - 1)))
            return true;
    }
    return false;
}

std::vector<TrendHistory::Mark> TrendHistory::marks(std::int64_t nowMs, std::int64_t spanMs) const
{
    std::vector<Mark> shown;
    std::copy_if(
        testMarks.begin(), testMarks.end(), std::back_inserter(shown),
        [&](const Mark& mark) { return mark.timeMs >= nowMs - spanMs && mark.timeMs <= nowMs; });
    return shown;
}

// Marks live as long as the samples around them, and never more than a fixed number of them.
void TrendHistory::dropOldMarks()
{
    // Old samples can have been overwritten only when the ring is full; marks before the oldest
    // remaining sample are dropped with them.
    if (count == limit) {
        const std::int64_t oldest = oldestTimeMs();
        std::erase_if(testMarks, [oldest](const Mark& mark) { return mark.timeMs < oldest; });
    }
    if (testMarks.size() > maxMarks)
        testMarks.erase(testMarks.begin(), testMarks.end() - std::ptrdiff_t(maxMarks));
}

namespace {

// The smallest of 1, 2 and 5 times a power of ten that is at least `least`.
double niceStepAtLeast(double least)
{
    // For 3.7 the power is 1 and the step is 5; for 0.23 the power is 0.1 and the step is 0.5. The
    // tolerance keeps 2.0000000001 at 2 rather than moving it to 5.
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= least * (1 - 1e-9))
            return factor * power;
    }
    return 10 * power;
}

// The next step of the 1, 2, 5 series.
double nextNiceStep(double step)
{
    // Times 1.5 lands strictly between members of the series: 1 gives 2, 2 gives 5 and 5 gives 10.
    return niceStepAtLeast(step * 1.5);
}

} // namespace

AxisTicks AxisTicks::nice(double low, double high, int maxIntervals, double finestStep)
{
    maxIntervals = std::max(maxIntervals, 1);
    // finestStep is itself rounded up to the series, and a non-positive one becomes 1e-6. A flat
    // curve at 20 with finest step 1 spans 19 to 21.
    finestStep = niceStepAtLeast(finestStep > 0 ? finestStep : 1e-6);
    if (!(low < high)) {
        // A flat curve (or none): one step either side of it.
        low -= finestStep;
        high += finestStep;
    }
    // With low 3.2, high 27.8, 5 intervals and finest step 1, the first step is 5, which gives 0
    // to 30 in 6 intervals, too many. Step 10 then gives 0 to 30 in 3 intervals, with 0 decimals.
    double step = niceStepAtLeast(std::max((high - low) / maxIntervals, finestStep));
    for (;;) {
        // A bound that sits on a tick already stays; float noise must not push it a step out.
        const double first = std::floor(low / step + 1e-9) * step;
        const double last = std::ceil(high / step - 1e-9) * step;
        if (std::lround((last - first) / step) <= maxIntervals) {
            // Step 0.5 has a log10 of about -0.3, whose floor is -1, so it needs one decimal;
            // steps of 1 or more need none.
            const int decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
            // -0 shows as "-0"; the axis shows 0.
            return {first == 0 ? 0.0 : first, last == 0 ? 0.0 : last, step, decimals};
        }
        step = nextNiceStep(step);
    }
}

} // namespace kz
