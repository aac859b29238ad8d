// kzsim as a process: its stream runs through the real receiver and decoders and must look like
// a healthy system that passes the system test, and its options must do what --help says.

#include "KzsimRunner.h"

#include "link/FrameReceiver.h"
#include "live/LiveFeed.h"
#include "live/LiveRecord.h"
#include "systest/Criteria.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace kz;
using namespace kz::test;

namespace {

// Takes one copy of the record per frame cycle, after its type-3 frame.
class CycleSampler {
public:
    // Both connections use the feed as their context object, so they are dropped when the feed is
    // destroyed; the lambdas hold this, so the sampler must not be destroyed while the feed can
    // still emit.
    explicit CycleSampler(LiveFeed& feed)
    {
        // A cycle is taken to end at its type-3 frame, so the copy holds every field decoded in
        // that cycle. Frames of other types only update the feed's record.
        QObject::connect(&feed, &LiveFeed::decoded, &feed, [this, &feed](int frameType) {
            if (frameType == 3)
                samples.push_back(feed.record());
        });
        // The frame type is ignored here: a failed checksum on any frame counts once towards bad.
        QObject::connect(&feed, &LiveFeed::checksumChecked, &feed, [this](int, bool good) {
            if (!good)
                ++bad;
        });
    }

    std::vector<LiveRecord> samples;
    int bad = 0;
};

// A file that cannot be opened gives an empty array rather than an error. The callers then see it
// as zero decoded cycles.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Average of three sums, rounded as the system test rounds it.
int ave(int a, int b, int c)
{
    // Dividing by 3.0 keeps the fraction, and nearbyint rounds in the current rounding mode (to
    // nearest by default). For example, 10, 11, 11 gives 32 / 3.0 = 10.67, which becomes 11.
    return static_cast<int>(std::nearbyint((a + b + c) / 3.0));
}

struct Decoded {
    std::vector<LiveRecord> samples; // one per frame cycle
    int bad = 0;                     // frames with a wrong checksum
};

// Runs the stream through the real receiver and decoders.
Decoded decodeCycles(const QByteArray& stream, bool layoutB)
{
    // Each call builds a fresh receiver and feed, so no state carries over from one capture to the
    // next.
    FrameReceiver receiver;
    LiveFeed feed(receiver);
    // The layout B priming is done before any bytes are fed and before the sampler connects.
    if (layoutB)
        primeLayoutB(receiver);
    CycleSampler sampler(feed);
    // The whole capture is fed in one call, so every signal has fired by the time the samples are
    // moved out below.
    receiver.feed(stream.constData(), static_cast<std::size_t>(stream.size()));
    return {std::move(sampler.samples), sampler.bad};
}

// The sums the system test judges: five samples spread over the capture stand for its five
// one-minute steps.
struct Sums {
    int Td = 0, Tc = 0, Tao = 0, Tmave = 0;
    std::array<int, 5> Tai{}, Tc1{}, Tc2{}, Tm{};
};

// The indices are k * size / 6 for k = 1..5, so the samples are evenly spaced and avoid both ends.
// With 60 samples they are 10, 20, 30, 40 and 50; with 30 they are 5, 10, 15, 20 and 25. An empty
// vector makes at() throw std::out_of_range.
Sums fiveSampleSums(const std::vector<LiveRecord>& samples)
{
    Sums s;
    for (std::size_t k = 1; k <= 5; ++k) {
        const LiveRecord& r = samples.at(k * samples.size() / 6);
        s.Td += r.Td;
        s.Tc += r.Tc;
        s.Tao += r.Tao;
        s.Tmave += r.Tmave;
        // All five indoor units are summed whatever the mask. The margins below read only the
        // connected ones.
        for (std::size_t u = 0; u < 5; ++u) {
            s.Tai[u] += r.indoorUnits[u].Tai;
            s.Tc1[u] += r.indoorUnits[u].Tc1;
            s.Tc2[u] += r.indoorUnits[u].Tc2;
            s.Tm[u] += r.indoorUnits[u].Tm;
        }
    }
    return s;
}

// How far each criterion of the mode is met, in sums: left side minus right side; 0 or more
// passes, and -5 is one degree short on the averages.
std::map<QString, int> criterionMargins(const Sums& s, bool heating, int mask)
{
    // Each threshold is multiplied by 5 because the left and right sides are sums of five samples,
    // not averages.
    const Criteria criteria; // the defaults
    // The count of connected units picks the row of the per-unit criteria; a mask of 0x0A gives 2.
    // It is never below 1, so a zero mask still indexes a row. at() throws if the count has no
    // entry.
    const int connected = std::max(1, std::popcount(static_cast<unsigned>(mask)));
    std::map<QString, int> margins;
    // Heating has one outdoor criterion and cooling has two. Every other mode, dry included, takes
    // the cooling branch.
    if (heating) {
        margins[QStringLiteral("Td>=Tmave")] = s.Td - s.Tmave - 5 * criteria.Heatz1;
    } else {
        margins[QStringLiteral("Td>=Tc")] = s.Td - s.Tc - 5 * criteria.Coolz1;
        margins[QStringLiteral("Tc>=Tao")] = s.Tc - s.Tao - 5 * criteria.Coolz2;
    }
    for (std::size_t u = 0; u < 5; ++u) {
        if ((mask >> u & 1) == 0)
            continue;
        // Bit u of the mask names unit letter 'A' + u, so bit 3 is "Unit D".
        const QString unit = QStringLiteral("Unit ") + QChar(u'A' + static_cast<char16_t>(u));
        // In heating a unit's Tm sum must exceed its Tai sum. Otherwise its Tai sum must exceed
        // the rounded average of its Tc1, Tc2 and Tm sums.
        margins[unit] = heating ? s.Tm[u] - s.Tai[u] - 5 * criteria.Heatz2.at(connected)
                                : s.Tai[u] - ave(s.Tc1[u], s.Tc2[u], s.Tm[u]) -
                                      5 * criteria.Coolz3.at(connected);
    }
    return margins;
}

} // namespace

class SimulatorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every test starts the kzsim executable, so the run stops here with its path when it is
        // missing.
        QVERIFY2(QFileInfo(kzsimProgram()).isExecutable(), qPrintable(kzsimProgram()));
        // The temporary directory holds every capture file, and is deleted with the test object.
        QVERIFY(home.isValid());
    }

    void decodesToAHealthySystem_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("units");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("seed");

        // Each row pairs a --units spelling with the mask it should produce. The spellings cover
        // capital letters, small letters, a hex mask and a plain number.
        QTest::newRow("cool A ABC") << "cool"
                                    << "A"
                                    << "ABC" << 0x07 << 1;
        QTest::newRow("cool B all") << "cool"
                                    << "B"
                                    << "abcde" << 0x1F << 2;
        QTest::newRow("cool A one unit") << "cool"
                                         << "A"
                                         << "D" << 0x08 << 3;
        QTest::newRow("heat A BD") << "heat"
                                   << "A"
                                   << "BD" << 0x0A << 4;
        QTest::newRow("heat B mask") << "heat"
                                     << "B"
                                     << "0x11" << 0x11 << 5;
        QTest::newRow("dry A A") << "dry"
                                 << "A"
                                 << "1" << 0x01 << 6;
        QTest::newRow("off A ABC") << "off"
                                   << "A"
                                   << "ABC" << 0x07 << 7;
    }

    // The system test samples once a minute for five minutes and compares the sums; here five
    // cycles well apart stand for the five samples, judged with the default criteria.
    void decodesToAHealthySystem()
    {
        QFETCH(QString, mode);
        QFETCH(QString, layout);
        QFETCH(QString, units);
        QFETCH(int, mask);
        QFETCH(int, seed);
        const bool layoutB = layout == u"B";
        // --count is given as 4 * cycles below, which matches the four frame types summed into
        // cycleBytes for each cycle.
        constexpr int cycles = 60;
        // This is the start value of the compressor clock, checked again against every cycle's
        // sample.
        constexpr int compTime = 900;

        const QString path = home.filePath(QStringLiteral("healthy.bin"));
        const KzsimRun run =
            runKzsim({"--fast", "--mode", mode, "--layout", layout, "--units", units, "--count",
                      QString::number(4 * cycles), "--comp-time", QString::number(compTime),
                      "--seed", QString::number(seed), "--file", path});
        // The simulator's stderr is the failure message, so an option error shows its reason.
        QVERIFY2(run.finished && run.exitCode == 0, run.err.constData());
        const QByteArray stream = readFile(path);

        const Decoded capture = decodeCycles(stream, layoutB);
        // A healthy capture has no bad checksum at all, and every requested cycle must decode to
        // one sample.
        QCOMPARE(capture.bad, 0);
        QCOMPARE(int(capture.samples.size()), cycles);

        // The compressor clock is the start value plus the line time before each type-0 frame.
        const int cycleBytes =
            FrameFormat::frameLength(0, layoutB) + FrameFormat::frameLength(1, layoutB) +
            FrameFormat::frameLength(2, layoutB) + FrameFormat::frameLength(3, layoutB);
        // The product is divided after multiplying, so truncation happens once per cycle rather
        // than adding up. If cycleBytes were 300, cycle 2 would expect 900 + 600 / 120 = 905.
        for (int c = 0; c < cycles; ++c)
            QCOMPARE(capture.samples[std::size_t(c)].compStateTime,
                     compTime + c * cycleBytes / 120);

        // Any mode other than cool, heat or dry maps to 0, the code this test expects for off.
        const int expectedMode = mode == u"cool" ? 1 : mode == u"heat" ? 2 : mode == u"dry" ? 3 : 0;
        // Layout A carries four indoor units and layout B five, so unit E is checked only in
        // layout B.
        const int unitCount = layoutB ? 5 : 4;
        for (const LiveRecord& r : capture.samples) {
            QCOMPARE(r.outdoorMode, expectedMode);
            // The four-way valve is expected set only in heating.
            QCOMPARE(r.fourWayValve, expectedMode == 2);
            for (int p = 1; p <= unitCount; ++p) {
                const IndoorRecord& u = r.unit(p);
                const bool connected = (mask >> (p - 1) & 1) != 0;
                // A P code above 0 is how a unit counts as connected. Units outside the mask must
                // report 0 and be off.
                QCOMPARE(u.Pcode > 0, connected);
                QCOMPARE(u.UnitOn, connected && expectedMode != 0);
                if (!connected)
                    continue;
                QVERIFY(u.HP > 0);
                QVERIFY(u.Tset >= 16 && u.Tset <= 31);
                QCOMPARE(u.DiagCode, 0);
                // RunMode is checked only when the system runs. In off mode the units are off and
                // no run mode is set.
                if (expectedMode != 0)
                    QCOMPARE(int(u.RunMode), expectedMode);
            }
            // In off mode the compressor frequency must be 0, and the temperature ordering and
            // criteria are skipped.
            if (expectedMode == 0) {
                QCOMPARE(r.runFreq, 0);
                continue;
            }
            QVERIFY(r.runFreq > 0);
            QCOMPARE(r.outputFreq, r.runFreq);
            // These per-sample orderings are stricter than the criteria, which only compare
            // five-sample sums against thresholds.
            if (expectedMode == 2) {
                QVERIFY(r.Te < r.Tao);
                QVERIFY(r.Td > r.Tmave);
            } else {
                QVERIFY(r.Td > r.Tc);
                QVERIFY(r.Tc > r.Tao);
            }
        }
        if (expectedMode == 0)
            return;

        // The default criteria, for any number of units.
        for (const auto& [criterion, margin] :
             criterionMargins(fiveSampleSums(capture.samples), expectedMode == 2, mask))
            QVERIFY2(margin >= 0, qPrintable(criterion + u' ' + QString::number(margin)));
    }

    // The rows with no faults act as controls: every criterion of the mode must pass. A drill row
    // lists exactly the criteria it must break.
    void faultDrillsFailTheirCriteria_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QStringList>("failing");

        using L = QStringList;
        QTest::newRow("cool, none") << "cool"
                                    << "A"
                                    << "ABC" << L{} << L{};
        QTest::newRow("heat, none") << "heat"
                                    << "A"
                                    << "ABC" << L{} << L{};
        QTest::newRow("cool refrigerant-low") << "cool"
                                              << "A"
                                              << "ABC" << L{"refrigerant-low"} << L{"Tc>=Tao"};
        QTest::newRow("heat refrigerant-low")
            << "heat"
            << "A"
            << "ABC" << L{"refrigerant-low"} << L{"Unit A", "Unit B", "Unit C"};
        QTest::newRow("cool td-sensor") << "cool"
                                        << "A"
                                        << "ABC" << L{"td-sensor"} << L{"Td>=Tc"};
        QTest::newRow("dry td-sensor") << "dry"
                                       << "A"
                                       << "AD" << L{"td-sensor"} << L{"Td>=Tc"};
        QTest::newRow("heat td-sensor") << "heat"
                                        << "A"
                                        << "ABC" << L{"td-sensor"} << L{"Td>=Tmave"};
        QTest::newRow("cool indoor-B") << "cool"
                                       << "A"
                                       << "ABC" << L{"indoor-B"} << L{"Unit B"};
        QTest::newRow("heat indoor-c") << "heat"
                                       << "A"
                                       << "ABC" << L{"indoor-c"} << L{"Unit C"};
        QTest::newRow("cool B indoor-E, indoor-A")
            << "cool"
            << "B"
            << "ABCDE" << L{"indoor-E", "indoor-A"} << L{"Unit A", "Unit E"};
        QTest::newRow("cool refrigerant-low and td-sensor")
            << "cool"
            << "A"
            << "ABCD" << L{"refrigerant-low", "td-sensor"} << L{"Td>=Tc", "Tc>=Tao"};
        // A comma-separated list given to a single --fault applies several drills at once, unlike
        // the repeated --fault options of the rows above.
        QTest::newRow("heat B td-sensor,indoor-E")
            << "heat"
            << "B"
            << "BE" << L{"td-sensor,indoor-E"} << L{"Td>=Tmave", "Unit E"};
    }

    // Each drill fails its criteria by at least two degrees on the averages and leaves every
    // other criterion of the mode passing.
    void faultDrillsFailTheirCriteria()
    {
        QFETCH(QString, mode);
        QFETCH(QString, layout);
        QFETCH(QString, units);
        QFETCH(QStringList, faults);
        QFETCH(QStringList, failing);
        const bool layoutB = layout == u"B";
        // There are fewer cycles here than in the healthy test, but fiveSampleSums still finds
        // five spread samples in 30.
        constexpr int cycles = 30;

        const QString path = home.filePath(QStringLiteral("drill.bin"));
        // No seed is given, so these runs use kzsim's default seed.
        QStringList arguments{"--fast", "--count", QString::number(4 * cycles), "--file", path};
        arguments << "--mode" << mode << "--layout" << layout << "--units" << units;
        for (const QString& fault : faults)
            arguments << QStringLiteral("--fault") << fault;
        const KzsimRun run = runKzsim(arguments);
        QVERIFY2(run.finished && run.exitCode == 0, run.err.constData());

        const Decoded capture = decodeCycles(readFile(path), layoutB);
        QCOMPARE(capture.bad, 0);
        QCOMPARE(int(capture.samples.size()), cycles);

        // Connected as the system test counts it: a P code above 0.
        int connected = 0;
        // The mask is rebuilt from the decoded P codes of the last sample rather than the --units
        // argument. The units checked are then those the stream itself reports.
        for (int p = 1; p <= 5; ++p)
            connected |= capture.samples.back().unit(p).Pcode > 0 ? 1 << (p - 1) : 0;
        const auto margins =
            criterionMargins(fiveSampleSums(capture.samples), mode == u"heat", connected);
        // A failing criterion that is absent from the map would otherwise pass silently, for
        // instance a unit that is not connected.
        for (const QString& criterion : failing)
            QVERIFY2(margins.contains(criterion), qPrintable(criterion));
        for (const auto& [criterion, margin] : margins) {
            const QString seen = criterion + u' ' + QString::number(margin);
            if (failing.contains(criterion))
                QVERIFY2(margin <= -10, qPrintable(seen));
            else
                QVERIFY2(margin >= 0, qPrintable(seen));
        }
    }

    void sameBytesPacedOrFast()
    {
        // These options contain no --fast; the paced run below uses them unchanged.
        const QStringList options{"--count", "5",    "--seed",  "9",
                                  "--mode",  "heat", "--units", "ABCD"};
        const QString paced = home.filePath(QStringLiteral("paced.bin"));
        const QString fast = home.filePath(QStringLiteral("fast.bin"));
        const KzsimRun pacedRun = runKzsim(options + QStringList{"--file", paced});
        const KzsimRun fastRun = runKzsim(options + QStringList{"--fast", "--file", fast});
        QVERIFY2(pacedRun.finished && pacedRun.exitCode == 0, pacedRun.err.constData());
        QVERIFY2(fastRun.finished && fastRun.exitCode == 0, fastRun.err.constData());
        QVERIFY(!readFile(fast).isEmpty());
        // Pacing only changes when the bytes are written, never which bytes are written.
        QCOMPARE(readFile(paced), readFile(fast));

        // The seed does reach the values.
        const KzsimRun other = runKzsim({"--count", "5", "--seed", "10", "--mode", "heat",
                                         "--units", "ABCD", "--fast", "--stdout"});
        QVERIFY(other.finished && other.exitCode == 0);
        QCOMPARE(other.out.size(), readFile(fast).size());
        QVERIFY(other.out != readFile(fast));
    }

    void corruptRateSpoilsOnlyChecksums_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("minBad");
        QTest::addColumn<int>("maxBad");
        QTest::newRow("none") << "0" << 0 << 0;
        // A quarter of 400 frames is about 100 spoilt frames; the window 70..130 allows for
        // chance.
        QTest::newRow("a quarter") << "0.25" << 70 << 130;
        QTest::newRow("all") << "1" << 400 << 400;
    }

    void corruptRateSpoilsOnlyChecksums()
    {
        QFETCH(QString, rate);
        QFETCH(int, minBad);
        QFETCH(int, maxBad);
        const QStringList options{"--fast", "--stdout", "--count", "400",     "--seed",
                                  "3",      "--layout", "B",       "--units", "ACE"};
        // The same seed and options give the same frames, so the two streams can be compared frame
        // by frame.
        const KzsimRun clean = runKzsim(options);
        const KzsimRun spoilt = runKzsim(options + QStringList{"--corrupt-rate", rate});
        QVERIFY(clean.finished && clean.exitCode == 0);
        QVERIFY2(spoilt.finished && spoilt.exitCode == 0, spoilt.err.constData());

        const QList<SentFrame> good = splitFrames(clean.out, true);
        const QList<SentFrame> mixed = splitFrames(spoilt.out, true);
        QCOMPARE(good.size(), 400);
        QCOMPARE(mixed.size(), 400);
        int bad = 0;
        for (qsizetype i = 0; i < good.size(); ++i) {
            QVERIFY(good[i].checksumOk);
            // Every byte but the last must match. Spoiling may change only the final byte, the one
            // that decides checksumOk.
            QCOMPARE(mixed[i].bytes.chopped(1), good[i].bytes.chopped(1));
            // A frame's checksum fails exactly when its bytes differ from the clean frame, so no
            // spoilt byte happens to still check as good.
            QCOMPARE(mixed[i].checksumOk, mixed[i].bytes == good[i].bytes);
            bad += mixed[i].checksumOk ? 0 : 1;
        }
        QVERIFY2(bad >= minBad && bad <= maxBad, qPrintable(QString::number(bad)));
    }

    // A pty pair stands in for a USB serial adapter. Its slave starts in cooked mode, which
    // would turn every 0x0A of the stream into 0x0D 0x0A: kzsim must set the line raw.
    void writesToASerialDevice()
    {
        // O_NOCTTY keeps the pty from becoming the test's controlling terminal. O_CLOEXEC keeps
        // the master out of the child process.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(master >= 0);
        const auto closeMaster = qScopeGuard([master] { ::close(master); });
        // grantpt and unlockpt must both succeed before the slave can be opened by kzsim. ptsname
        // then gives its path.
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString device = QString::fromLocal8Bit(::ptsname(master));

        const QStringList options{"--fast", "--count", "40", "--seed", "4"};
        // The reference run writes to stdout, and its stream must hold at least one 0x0A byte;
        // without one, cooked-mode translation would go unnoticed.
        const KzsimRun reference = runKzsim(options);
        QVERIFY(reference.finished && reference.exitCode == 0);
        QVERIFY(reference.out.contains('\n'));

        QProcess simulator;
        simulator.start(kzsimProgram(), options + QStringList{"--device", device});
        QVERIFY(simulator.waitForStarted(5000));
        QByteArray received;
        const QDeadlineTimer deadline(10000);
        // Reading stops once the expected byte count has arrived or after 10 s. The 100 ms poll
        // timeout keeps the deadline checked even when no data comes.
        while (received.size() < reference.out.size() && !deadline.hasExpired()) {
            pollfd p{master, POLLIN, 0};
            // A timeout, an error or a wake-up without readable data just loops back to test the
            // deadline.
            if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN))
                continue;
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
        }
        // The comparison is exact: any inserted 0x0D, or any missing byte, makes it fail.
        QVERIFY(simulator.waitForFinished(10000));
        QCOMPARE(simulator.exitCode(), 0);
        QCOMPARE(received, reference.out);
    }

    void readerGoneEndsQuietly()
    {
        QProcess simulator;
        QProcess reader;
        // The simulator's stdout is piped straight into the reader process. head exits after 1000
        // bytes and closes its end of the pipe.
        simulator.setStandardOutputProcess(&reader);
        reader.start(QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("1000")});
        // Without --count the simulator never stops on its own. It can only end by noticing that
        // the reader has gone.
        simulator.start(kzsimProgram(), {QStringLiteral("--fast")}); // endless
        QVERIFY(reader.waitForStarted(5000));
        QVERIFY(simulator.waitForStarted(5000));
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(reader.readAllStandardOutput().size(), 1000);

        const bool ended = simulator.waitForFinished(10000);
        // A simulator that hangs is killed so it does not outlive the test; the verify below still
        // fails in that case.
        if (!ended) {
            simulator.kill();
            simulator.waitForFinished(5000);
        }
        QVERIFY(ended);
        // NormalExit rules out ending by a signal such as SIGPIPE. Exit code 0 and an empty stderr
        // make the ending quiet.
        QCOMPARE(simulator.exitStatus(), QProcess::NormalExit);
        QCOMPARE(simulator.exitCode(), 0);
        QCOMPARE(simulator.readAllStandardError(), QByteArray());
    }

    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("layout") << QStringList{"--layout", "C"};
        QTest::newRow("unit letter") << QStringList{"--units", "ABF"};
        QTest::newRow("mask too big") << QStringList{"--units", "0x20"};
        QTest::newRow("unit E in layout A") << QStringList{"--units", "E"};
        QTest::newRow("mode") << QStringList{"--mode", "fan"};
        QTest::newRow("comp-time") << QStringList{"--comp-time", "70000"};
        QTest::newRow("corrupt-rate") << QStringList{"--corrupt-rate", "1.5"};
        QTest::newRow("count") << QStringList{"--count", "-1"};
        QTest::newRow("two outputs") << QStringList{"--pty", "--stdout"};
        QTest::newRow("unknown") << QStringList{"--baud", "9600"};
        QTest::newRow("unwritable file") << QStringList{"--file", "/nonexistent/dir/out.bin"};
    }

    void badOptionsAreRefused()
    {
        QFETCH(QStringList, options);
        // The option under test comes last, so that it is the value that counts.
        const KzsimRun run = runKzsim(QStringList{"--count", "1", "--fast"} + options, 10000);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode != 0, run.err.constData());
        // A refused option must produce no output at all, and its message carries the "kzsim: "
        // prefix.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith("kzsim: "), run.err.constData());
    }

    void badFaultDrillsAreRefused_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("unknown") << QStringList{"--fault", "compressor"}
                                 << QByteArray("\"compressor\" is no fault drill");
        QTest::newRow("unknown in a list") << QStringList{"--fault", "td-sensor,indoor-F"}
                                           << QByteArray("\"indoor-F\" is no fault drill");
        QTest::newRow("unit not connected") << QStringList{"--units", "ABD", "--fault", "indoor-C"}
                                            << QByteArray("Unit C is not connected");
        QTest::newRow("unit E in layout A")
            << QStringList{"--fault", "indoor-E"} << QByteArray("Unit E is not connected");
        QTest::newRow("mode off") << QStringList{"--mode", "off", "--fault", "td-sensor"}
                                  << QByteArray("needs the compressor running");
    }

    void badFaultDrillsAreRefused()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, says);
        const KzsimRun run = runKzsim(QStringList{"--count", "1", "--fast"} + options, 10000);
        QVERIFY(run.finished);
        // Fault drill errors are checked for exit code 2 exactly, and for a message naming --fault
        // and the offending drill or unit.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith("kzsim: --fault") && run.err.contains(says),
                 run.err.constData());
    }

    void helpExplainsTheOptions()
    {
        // Both the options and the drill names must appear in the --help text written to stdout.
        const KzsimRun run = runKzsim({QStringLiteral("--help")}, 10000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        for (const char* option :
             {"--layout", "--units", "--mode", "--comp-time", "--fast", "--count", "--corrupt-rate",
              "--seed", "--fault", "refrigerant-low", "td-sensor", "indoor-A", "--pty", "--device",
              "--file", "--stdout"})
            QVERIFY2(run.out.contains(option), option);
    }

private:
    // All runs share this directory and reuse the same file names, such as healthy.bin for every
    // data row.
    QTemporaryDir home;
};

// This provides a main() that runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(SimulatorTest)
#include "SimulatorTest.moc"
