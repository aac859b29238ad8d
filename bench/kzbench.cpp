// Throughput of frame reception, the live feed and decoding against the cheapest possible pass over
// the same bytes, so the cost of the receiver shows as a ratio and not only as a machine-bound
// figure; the same with the engineering monitor's texts made for every frame. Also the time from
// the Save click's inputs to a finished report workbook on disk.

#include "link/FrameFormat.h"
#include "link/FrameReceiver.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveFeed.h"
#include "live/MonitorTexts.h"
#include "report/ReportLayout.h"
#include "report/ReportPictures.h"
#include "report/XlsxWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace {

constexpr std::size_t sectionBytes = 2 * 1024 * 1024;
// What a serial port typically hands over per read on a fast line; the receiver keeps its state
// between reads, so the chunk size only changes the call overhead.
constexpr std::size_t chunkSize = 4096;

void appendFrames(std::vector<std::uint8_t>& stream, bool layoutB, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> data;
    const std::size_t end = stream.size() + sectionBytes;
    for (int type = 0; stream.size() < end; type = (type + 1) % kz::FrameFormat::typeCount) {
        data.resize(static_cast<std::size_t>(kz::FrameFormat::dataLength(type, layoutB)));
        std::generate(data.begin(), data.end(),
                      [&] { return static_cast<std::uint8_t>(byte(random)); });
        const std::vector<std::uint8_t> frame = kz::FrameFormat::build(type, data);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
}

// Layout A frames of all four types, one corrupted frame that moves the receiver to layout B,
// then layout B frames of all four types. Seeded, so every run measures the same bytes.
const std::vector<std::uint8_t>& frameStream()
{
    static const std::vector<std::uint8_t> stream = [] {
        std::mt19937 random(20240601);
        std::vector<std::uint8_t> bytes;
        appendFrames(bytes, false, random);
        std::vector<std::uint8_t> bad = kz::FrameFormat::build(
            0, std::vector<std::uint8_t>(
                   static_cast<std::size_t>(kz::FrameFormat::dataLength(0, false)), 0x40));
        ++bad.back();
        bytes.insert(bytes.end(), bad.begin(), bad.end());
        appendFrames(bytes, true, random);
        return bytes;
    }();
    return stream;
}

struct FrameCounter {
    long good = 0;
    long bad = 0;
};

void countFrames(kz::LiveFeed& feed, FrameCounter& counter)
{
    QObject::connect(&feed, &kz::LiveFeed::frameDone, &feed, [&counter](int, bool good) {
        if (good)
            ++counter.good;
        else
            ++counter.bad;
    });
}

void feedInChunks(kz::FrameReceiver& receiver, std::span<const std::uint8_t> bytes)
{
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunkSize)
        receiver.feed(bytes.subspan(offset, std::min(chunkSize, bytes.size() - offset)));
}

void BM_ReceiveAndDecode(benchmark::State& state)
{
    const std::vector<std::uint8_t>& stream = frameStream();

    // The figure is only worth something if the stream really is one bad frame among good ones.
    FrameCounter counter;
    kz::FrameReceiver checkReceiver;
    kz::LiveFeed checkFeed(checkReceiver);
    countFrames(checkFeed, counter);
    feedInChunks(checkReceiver, stream);
    if (counter.bad != 1 || counter.good < 1000) {
        state.SkipWithError("the benchmark stream does not decode as intended");
        return;
    }
    state.counters["frames"] = static_cast<double>(counter.good + counter.bad);

    // The feed as the program runs it: every frame reported to one follower.
    for (auto _ : state) {
        kz::FrameReceiver receiver;
        kz::LiveFeed feed(receiver);
        FrameCounter followed;
        countFrames(feed, followed);
        feedInChunks(receiver, stream);
        benchmark::DoNotOptimize(feed.record());
        benchmark::DoNotOptimize(followed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_ReceiveAndDecode)->Unit(benchmark::kMillisecond);

// The same stream with the engineering monitor's texts made for every good frame, as the window
// has them made: from the feed's "decoded", after the record is up to date.
void BM_ReceiveDecodeAndMonitor(benchmark::State& state)
{
    const std::vector<std::uint8_t>& stream = frameStream();
    const kz::DiagnosticTexts texts;
    for (auto _ : state) {
        kz::FrameReceiver receiver;
        kz::LiveFeed feed(receiver);
        kz::MonitorTexts monitor;
        QObject::connect(&feed, &kz::LiveFeed::decoded, &feed, [&](int type, kz::DecodeEffects) {
            monitor.frameDecoded(type, feed.store(), texts);
        });
        feedInChunks(receiver, stream);
        benchmark::DoNotOptimize(monitor.Text2);
        benchmark::DoNotOptimize(monitor.Text4);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_ReceiveDecodeAndMonitor)->Unit(benchmark::kMillisecond);

void BM_ChecksumOnly(benchmark::State& state)
{
    const std::vector<std::uint8_t>& stream = frameStream();
    for (auto _ : state) {
        std::uint8_t sum = kz::FrameFormat::checksum(stream);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_ChecksumOnly)->Unit(benchmark::kMillisecond);

// A finished test as the report grid shows it: every step, average and conclusion filled in.
kz::ReportInputs finishedTest()
{
    kz::ReportInputs inputs;
    kz::ReportGridModel grid;
    for (int row = 1; row < kz::ReportGridModel::rowCount; ++row) {
        for (int col = 2; col < kz::ReportGridModel::conclusionColumn; ++col)
            grid.setText(row, col, QString::number(row * 1.25 + col, 'f', 3));
        grid.setText(row, kz::ReportGridModel::conclusionColumn, QStringLiteral("OK"));
    }
    inputs.grid = kz::ReportInputs::gridTexts(grid);
    inputs.conclusion = QStringLiteral("Tested, system is OK!");
    inputs.models = {"MO36-K4-OT", "WV07-K4-IN", "WH09-K4-IN",
                     "CS12-K4-IN", "SD14-K4-IN", "FC18-K4-IN"};
    inputs.outdoorIndex = 5;
    inputs.at = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    inputs.logoPng = kz::ReportPictures::logoPng();
    inputs.unitPng = kz::ReportPictures::unitPng();
    return inputs;
}

// Layout and workbook with both pictures, written beside an earlier report and renamed over it.
void BM_BuildAndWriteReport(benchmark::State& state)
{
    const kz::ReportInputs inputs = finishedTest();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kznt_report.xlsx"));
    QString error;
    for (auto _ : state) {
        const kz::ReportSheet sheet = kz::ReportLayout::build(inputs);
        if (!kz::XlsxWriter::write(sheet, path, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
}
BENCHMARK(BM_BuildAndWriteReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
