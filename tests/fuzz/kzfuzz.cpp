// Arbitrary bytes through the frame receiver and the live feed, in chunks whose sizes come from the
// input, with a listener doing what the views do around a frame (diagnostic texts, the engineering
// monitor's texts, with unit clicks and clears now and then) and the system test running on the
// record, a minute passing after every chunk. Any invariant that breaks aborts, so libFuzzer
// keeps the input.

#include "ManualTestTimer.h"

#include "link/FrameFormat.h"
#include "link/FrameReceiver.h"
#include "live/DiagnosticTexts.h"
#include "live/LiveFeed.h"
#include "live/LiveRecord.h"
#include "live/LiveRecordJson.h"
#include "live/LiveTables.h"
#include "live/MonitorTexts.h"
#include "systest/TestRun.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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

    check(receiver.reception().recvState >= 0, "recvState >= 0");
    if (receiver.reception().recvState >= 2) {
        check(receiver.reception().recvState <= receiver.reception().recvFrameLen - 1,
              "recvState <= recvFrameLen - 1");
        check(receiver.reception().recvCount == receiver.reception().recvState - 2,
              "recvCount counts the stored bytes");
        check(receiver.reception().recvFrameLen ==
                  kz::FrameFormat::frameLength(receiver.reception().recvFrameType, layoutB),
              "recvFrameLen is the length of its type in the layout in force");
    }
    check(receiver.reception().recvFrameType >= 0 &&
              receiver.reception().recvFrameType < kz::FrameFormat::typeCount,
          "recvFrameType is 0..3");
    for (int type = 0; type < kz::FrameFormat::typeCount; ++type) {
        const auto t = static_cast<std::size_t>(type);
        check(receiver.reception().frameLength[t] == kz::FrameFormat::frameLength(type, layoutB),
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

// The boxes each frame type always writes, whatever its bytes; the detail boxes only for a
// selected unit that is connected (and, for the valves, carried by the layout).
constexpr std::initializer_list<int> type0Outdoor{0,  1,  2,  3,  4,  5,  6,  7,  8,
                                                  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                  19, 20, 21, 22, 23, 24, 26, 44, 49};
constexpr std::initializer_list<int> type0Indoor{15, 16, 17, 18};
constexpr std::initializer_list<int> type1Outdoor{9,  27, 28, 29, 34, 35, 36, 37, 38, 39, 40, 41,
                                                  42, 43, 46, 47, 50, 51, 52, 53, 54, 55, 56};
constexpr std::initializer_list<int> type1Indoor{26, 28};
constexpr std::initializer_list<int> type3Outdoor{25, 45, 57};
constexpr std::initializer_list<int> type3Indoor{19, 24, 25};
constexpr std::initializer_list<int> statusDetail{0, 1, 2, 3, 4, 5, 6};
constexpr std::initializer_list<int> sensorDetail{7, 11, 12, 13, 14};
constexpr std::initializer_list<int> valveDetail{8, 9, 10};

void checkWritten(const kz::MonitorTexts& m, std::initializer_list<int> outdoor,
                  std::initializer_list<int> indoor, const char* what)
{
    for (int i : outdoor)
        check(!m.Text2[static_cast<std::size_t>(i)].isEmpty(), what);
    for (int i : indoor)
        check(!m.Text4[static_cast<std::size_t>(i)].isEmpty(), what);
}

bool selectedConnected(const kz::MonitorTexts& m, const kz::FrameStore& store)
{
    return m.selectedIndoor < store.indoorUnitCount() &&
           ((store.byte(0, 9) >> m.selectedIndoor) & 1) != 0;
}

void checkMonitor(const kz::MonitorTexts& m)
{
    check(m.selectedIndoor >= 0 && m.selectedIndoor < kz::MonitorTexts::unitCount,
          "selectedIndoor 0..4");
    check(m.Text4[20].isEmpty() && m.Text4[21].isEmpty(), "time and checksum boxes untouched");
}

// Right after a type-0 frame every lamp of the layout's units follows that frame's bytes. Lamp 4
// is the layout-B unit's; layout A leaves it as it was, so it can be stale until the next
// type-0 frame of layout B.
void checkLamps(const kz::MonitorTexts& m, const kz::FrameStore& store)
{
    for (int u = 0; u < store.indoorUnitCount(); ++u) {
        const kz::MonitorTexts::Lamp lamp = m.lamps[static_cast<std::size_t>(u)];
        if (lamp == kz::MonitorTexts::Lamp::hidden)
            continue;
        check(((store.byte(0, 9) >> u) & 1) != 0, "lamps only for connected units");
        check((lamp == kz::MonitorTexts::Lamp::green) == (((store.byte(0, 10) >> u) & 1) != 0),
              "a lamp is green exactly when its state bit is set");
    }
}

// What a frame of this type must have written into the monitor's boxes.
void checkFrameBoxes(const kz::MonitorTexts& m, int type, const kz::FrameStore& store)
{
    const bool connected = selectedConnected(m, store);
    switch (type) {
    case 0:
        checkWritten(m, type0Outdoor, type0Indoor, "type-0 boxes written");
        checkLamps(m, store);
        break;
    case 1:
        checkWritten(m, type1Outdoor, type1Indoor, "type-1 boxes written");
        break;
    case 2:
        if (connected)
            checkWritten(m, {}, statusDetail, "status details written");
        if (m.selectedIndoor < store.indoorUnitCount())
            checkWritten(m, {}, valveDetail, "valve boxes written");
        break;
    case 3:
        checkWritten(m, {store.layoutB ? 58 : 48}, type3Indoor, "type-3 boxes written");
        checkWritten(m, type3Outdoor, {}, "type-3 boxes written");
        if (connected)
            checkWritten(m, {}, sensorDetail, "sensor details written");
        break;
    default:
        break;
    }
    checkMonitor(m);
}

// The engineering monitor following a feed: one set of texts left alone, so two deliveries of the
// same bytes can be compared, and one that also takes the engineer's clicks and clears.
class MonitorProbe {
public:
    explicit MonitorProbe(kz::LiveFeed& feed) : feed(feed)
    {
        QObject::connect(&feed, &kz::LiveFeed::decoded, &feed, [this](int type) {
            for (kz::MonitorTexts* m : {&untouched, &clicked}) {
                m->frameDecoded(type, this->feed.store(), texts);
                checkFrameBoxes(*m, type, this->feed.store());
            }
        });
    }

    // A chunk that starts with 0xC3 clicks a unit label (some out of range), one that starts
    // with 0xDE clears the monitor.
    void engineer(const std::vector<std::uint8_t>& chunk)
    {
        const kz::FrameStore& store = feed.store();
        if (chunk.size() >= 2 && chunk[0] == 0xC3) {
            const int unit = chunk[1] % 8 - 1;
            clicked.selectUnit(unit, store, texts);
            if (unit >= 0 && unit < kz::MonitorTexts::unitCount) {
                check(clicked.selectedIndoor == unit, "a click selects its unit");
                check(clicked.UnitInDoorFrm ==
                          QString::number(unit + 1) + QStringLiteral("号内机信息"),
                      "a click names its unit");
                if (selectedConnected(clicked, store))
                    checkWritten(clicked, {}, statusDetail, "a click on a connected unit");
            }
        } else if (!chunk.empty() && chunk[0] == 0xDE) {
            clicked.clear(store);
            for (const QString& box : clicked.Text4)
                check(box.isEmpty(), "clear empties Text4");
            for (int i = 0; i <= store.lastOutdoorBox; ++i)
                check(clicked.Text2[static_cast<std::size_t>(i)].isEmpty(), "clear empties Text2");
            for (int u = 0; u < store.indoorUnitCount(); ++u)
                check(clicked.lamps[static_cast<std::size_t>(u)] == kz::MonitorTexts::Lamp::hidden,
                      "clear hides the lamps");
        }
        checkMonitor(clicked);
    }

    bool sameAs(const MonitorProbe& other) const
    {
        const kz::MonitorTexts& a = untouched;
        const kz::MonitorTexts& b = other.untouched;
        return a.Text2 == b.Text2 && a.Text4 == b.Text4 && a.Text3_28 == b.Text3_28 &&
               a.busVoltageShown == b.busVoltageShown && a.lamps == b.lamps &&
               a.UnitInDoorFrm == b.UnitInDoorFrm && a.selectedIndoor == b.selectedIndoor &&
               a.noIndoorShown == b.noIndoorShown;
    }

private:
    kz::LiveFeed& feed;
    kz::DiagnosticTexts texts;
    kz::MonitorTexts untouched;
    kz::MonitorTexts clicked;
};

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
        check(receiver.reception().recvState == 0 && receiver.reception().recvCount == 0,
              "idle after a frame");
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
    MonitorProbe chunkedMonitor(chunkedFeed);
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
        chunkedMonitor.engineer(chunk);
        tested.feed(chunk);
        systemTest.minutePassed(!chunk.empty() && chunk.front() == 0xA5);
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    }

    // The same bytes in one piece must give the same frames and the same record: how the port
    // happens to split the stream may not matter.
    kz::FrameReceiver whole;
    kz::LiveFeed wholeFeed(whole);
    Listener wholeListener(wholeFeed);
    MonitorProbe wholeMonitor(wholeFeed);
    whole.feed(stream);

    check(wholeListener.log == chunkedListener.log, "same frames whatever the chunking");
    check(whole.reception().recvState == chunked.reception().recvState &&
              whole.reception().recvCount == chunked.reception().recvCount,
          "same reception state whatever the chunking");
    check(kz::LiveRecordJson::toJson(wholeFeed.record()) ==
              kz::LiveRecordJson::toJson(chunkedFeed.record()),
          "same record whatever the chunking");
    check(wholeFeed.store().frameData == chunkedFeed.store().frameData,
          "same frame data whatever the chunking");
    check(wholeMonitor.sameAs(chunkedMonitor), "same monitor texts whatever the chunking");
    return 0;
}
