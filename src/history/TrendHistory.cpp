#include "history/TrendHistory.h"

#include "live/LiveFields.h"
#include "live/OperationDisplay.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

namespace kz {

namespace {

// The plotted fields as the live field table names them, in channel order.
constexpr const char* outdoorNames[] = {"Td",           "Tc",          "Ts",     "Tao",
                                        "highPressure", "lowPressure", "runFreq"};
static_assert(std::size(outdoorNames) == std::size_t(TrendHistory::firstTai));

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
    static const auto table = makeReaders();
    return table;
}

std::int16_t toRaw(std::int64_t value)
{
    return std::int16_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
}

// Keeps the first and last point and, per stretch of the rest, its lowest and highest value in
// the order they came.
std::vector<TrendHistory::Point> thin(const std::vector<TrendHistory::Point>& points,
                                      std::size_t maxPoints)
{
    maxPoints = std::max<std::size_t>(maxPoints, 4);
    if (points.size() <= maxPoints)
        return points;
    std::vector<TrendHistory::Point> out;
    out.reserve(maxPoints);
    out.push_back(points.front());
    const std::size_t inner = points.size() - 2;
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
        out.push_back(points[std::min(low, high)]);
        if (low != high)
            out.push_back(points[std::max(low, high)]);
    }
    out.push_back(points.back());
    return out;
}

} // namespace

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
    Sample sample{};
    sample.timeMs = timeMs;
    for (std::size_t c = 0; c < channelCount; ++c) {
        const Reader& reader = readers()[c];
        if (reader.outdoor) {
            sample.raw[c] = toRaw(reader.outdoor->read(record));
        } else {
            sample.raw[c] = toRaw(reader.indoor->read(record.unit(reader.info.indoorUnit)));
        }
    }
    for (int unit = 1; unit <= indoorUnitCount; ++unit) {
        if (!OperationDisplay::isAbsent(record.unit(unit)))
            sample.connected |= std::uint8_t(1u << (unit - 1));
    }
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
    return ring[(head + index) % ring.size()];
}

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
    const std::uint8_t unitBit = info.indoorUnit ? std::uint8_t(1u << (info.indoorUnit - 1)) : 0;
    for (std::size_t i = firstAtOrAfter(nowMs - spanMs); i < count; ++i) {
        const Sample& sample = at(i);
        if (sample.timeMs > nowMs)
            break;
        if (unitBit && !(sample.connected & unitBit))
            continue;
        points.push_back({double(sample.timeMs), sample.raw[std::size_t(channel)] * info.scale});
    }
    return thin(points, maxPoints);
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
    if (count == limit) {
        const std::int64_t oldest = oldestTimeMs();
        std::erase_if(testMarks, [oldest](const Mark& mark) { return mark.timeMs < oldest; });
    }
    if (testMarks.size() > maxMarks)
        testMarks.erase(testMarks.begin(), testMarks.end() - std::ptrdiff_t(maxMarks));
}

} // namespace kz
