// Arbitrary bytes through the frame receiver and the live feed, in chunks whose sizes come from the
// input, with a listener doing what the views do around a frame (diagnostic texts) and the system
// test running on the record, a minute passing after every chunk. Any invariant that breaks
// aborts, so libFuzzer keeps the input.

#include "ManualTestTimer.h"

#include "link/FrameFormat.h"
#include "link/FrameReceiver.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveFeed.h"
#include "live/LiveRecord.h"
#include "live/LiveRecordJson.h"
#include "live/LiveTables.h"
#include "systest/TestRun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "kzfuzz: invariant broken: %s\n", what);
        std::abort();
    }
}

bool isTemperature(int t)
{
    return t >= -64 && t <= 191;
}
bool isPressure(int p)
{
    return p == 0 || (p >= kz::satPressureTable.front() && p <= kz::satPressureTable.back());
}

void checkReceiver(const kz::FrameReceiver& receiver, const kz::FrameStore& store)
{
    const bool layoutB = store.layoutB;
    check(receiver.layoutB() == layoutB, "the store follows the receiver's layout");

    check(receiver.recvState >= 0, "recvState >= 0");
    if (receiver.recvState >= 2) {
        check(receiver.recvState <= receiver.recvFrameLen - 1, "recvState <= recvFrameLen - 1");
        check(receiver.recvCount == receiver.recvState - 2, "recvCount counts the stored bytes");
        check(receiver.recvFrameLen ==
                  kz::FrameFormat::frameLength(receiver.recvFrameType, layoutB),
              "recvFrameLen is the length of its type in the layout in force");
    }
    check(receiver.recvFrameType >= 0 && receiver.recvFrameType < kz::FrameFormat::typeCount,
          "recvFrameType is 0..3");
    for (int type = 0; type < kz::FrameFormat::typeCount; ++type) {
        const auto t = static_cast<std::size_t>(type);
        check(receiver.frameLength[t] == kz::FrameFormat::frameLength(type, layoutB),
              "frameLength follows the layout");
        check(store.frameData[t].size() ==
                  static_cast<std::size_t>(kz::FrameFormat::dataLength(type, layoutB)),
              "frameData size follows the layout");
    }
    const auto units = static_cast<std::size_t>(store.indoorUnitCount());
    check(store.indoorStatusBytes.size() == units, "indoorStatusBytes has one row per unit");
    check(store.indoorSensorBytes.size() == units, "indoorSensorBytes has one row per unit");
    check(store.lastOutdoorBox == (layoutB ? 58 : 57), "lastOutdoorBox follows the layout");
    check(layoutB || store.fanPulsesPerRev == kz::FrameStore::defaultPulsesPerRev,
          "layout A counts the engineer's pulses per revolution");
}

void checkRecord(const kz::LiveRecord& r)
{
    check(r.outdoorMode >= 0 && r.outdoorMode <= 255, "outdoorMode is a byte");
    check(r.compStateTime >= 0 && r.compStateTime <= 65535, "compStateTime is 16-bit unsigned");
    check(r.defrostAccumTime >= 0 && r.defrostAccumTime <= 65535,
          "defrostAccumTime is 16-bit unsigned");
    for (int t : {r.Tao, r.Te, r.Ts, r.Td, r.Tc, r.Tmave, r.Toci, r.Tc2ave, r.Fin, r.Tc2max})
        check(isTemperature(t), "outdoor temperature within one byte - 64");
    check(isPressure(r.highPressure) && isPressure(r.lowPressure), "pressures from the table");
    for (const kz::IndoorRecord& u : r.indoorUnits) {
        for (int t : {u.Tm, u.Tc2, u.Tc1, u.Tai})
            check(isTemperature(t), "indoor temperature within one byte - 64");
        check(u.HP == 0 || std::find(kz::capacityTable.begin(), kz::capacityTable.end(), u.HP) !=
                               kz::capacityTable.end(),
              "HP from the capacity table");
        check(u.RunMode <= 5, "RunMode 0..5");
        check(u.Pcode <= 15, "Pcode is four bits");
        check(u.Tset == 0 || (u.Tset >= 16 && u.Tset <= 31), "Tset 16..31");
        check(u.FanSpeed >= 0 && u.FanSpeed <= 3, "FanSpeed 0..3");
        check(u.PMVtar <= 511, "PMVtar is nine bits");
        check(u.DiagCode >= 0 && u.DiagCode <= 255, "DiagCode is a byte");
    }
}

// What the views do around a frame, and a log of frames to compare two deliveries by.
class Listener {
public:
    explicit Listener(kz::LiveFeed& feed) : feed(feed)
    {
        QObject::connect(&feed, &kz::LiveFeed::showRecord, &feed,
                         [this] { checkRecord(this->feed.record()); });
        QObject::connect(&feed, &kz::LiveFeed::decoded, &feed,
                         [this] { checkRecord(this->feed.record()); });
        QObject::connect(&feed, &kz::LiveFeed::frameDone, &feed,
                         [this](int type, bool good) { frameDone(type, good); });
    }

    void frameDone(int type, bool good)
    {
        log.push_back(static_cast<std::uint8_t>(good ? type : (type | 0x80)));
        const kz::FrameReceiver& receiver = feed.receiver();
        check(receiver.recvState == 0 && receiver.recvCount == 0, "idle after a frame");
        checkReceiver(receiver, feed.store());
        const kz::LiveRecord& record = feed.record();
        check(!texts.outdoorText(record.outdoorDiagCode).isEmpty(), "outdoor text");
        for (const kz::IndoorRecord& u : record.indoorUnits)
            check(!texts.indoorText(u.DiagCode).isEmpty(), "indoor text");
        checkRecord(record);
    }

    std::vector<std::uint8_t> log;

private:
    kz::LiveFeed& feed;
    kz::DiagnosticTexts texts;
};

// The system test on whatever the frames left in the record. Demo mode goes on and off with the
// chunks too, so canned and decoded values mix as they do when an engineer plays with F7.
class SystemTestProbe {
public:
    explicit SystemTestProbe(kz::LiveFeed& feed)
        : run(feed.writableRecord(), criteria, minute, recycle)
    {
        QObject::connect(&feed, &kz::LiveFeed::testStartCheck, &run, &kz::TestRun::TryStartTest);
    }

    void minutePassed(bool toggleDemo)
    {
        if (toggleDemo)
            run.mnuDemoMode_Click();
        if (minute.isActive())
            run.tmr1Min_Timer();
        if (recycle.isActive())
            run.tmrDemoRecycle_Timer();
        check();
    }

private:
    void check() const
    {
        const int step = run.testStep();
        ::check(step >= 0 && step <= 5, "test step 0..5");
        ::check(minute.isActive() == (run.testRunning() && step < 5),
                "the minute timer runs exactly while a test takes steps");
        const QString& conclusion = run.conclusion();
        ::check(conclusion.isEmpty() || conclusion == QLatin1String("Tested, system is OK!") ||
                    conclusion == QLatin1String("Sth. abnormal, Trouble shooting showed."),
                "a known conclusion");
        for (int row = 1; row < kz::ReportGridModel::rowCount; ++row) {
            const QString cell = run.grid().text(row, kz::ReportGridModel::conclusionColumn);
            ::check(cell.isEmpty() || cell == QLatin1String("OK") || cell == QLatin1String("NO") ||
                        cell == QLatin1String("OFF"),
                    "conclusion cells OK, NO or OFF");
        }
    }

    kz::Criteria criteria;
    kz::test::ManualTestTimer minute;
    kz::test::ManualTestTimer recycle;
    kz::TestRun run;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Chunk sizes are taken from the end of the input and the stream from the front, so the
    // seed frames stay intact while the mutator varies how they are cut.
    FuzzedDataProvider provider(data, size);
    kz::FrameReceiver chunked;
    kz::LiveFeed chunkedFeed(chunked);
    Listener chunkedListener(chunkedFeed);
    // The test writes demo values into its record, so it runs on a feed of its own and the
    // comparison of the two deliveries below stays about reception alone.
    kz::FrameReceiver tested;
    kz::LiveFeed testedFeed(tested);
    SystemTestProbe systemTest(testedFeed);
    std::vector<std::uint8_t> stream;

    while (provider.remaining_bytes() > 0) {
        const auto chunkSize = provider.ConsumeIntegralInRange<std::size_t>(1, 128);
        const std::vector<std::uint8_t> chunk = provider.ConsumeBytes<std::uint8_t>(chunkSize);
        chunked.feed(chunk);
        checkReceiver(chunked, chunkedFeed.store());
        tested.feed(chunk);
        systemTest.minutePassed(!chunk.empty() && chunk.front() == 0xA5);
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    }

    // The same bytes in one piece must give the same frames and the same record: how the port
    // happens to split the stream may not matter.
    kz::FrameReceiver whole;
    kz::LiveFeed wholeFeed(whole);
    Listener wholeListener(wholeFeed);
    whole.feed(stream);

    check(wholeListener.log == chunkedListener.log, "same frames whatever the chunking");
    check(whole.recvState == chunked.recvState && whole.recvCount == chunked.recvCount,
          "same reception state whatever the chunking");
    check(kz::LiveRecordJson::toJson(wholeFeed.record()) ==
              kz::LiveRecordJson::toJson(chunkedFeed.record()),
          "same record whatever the chunking");
    check(wholeFeed.store().frameData == chunkedFeed.store().frameData,
          "same frame data whatever the chunking");
    return 0;
}
