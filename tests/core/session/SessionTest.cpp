#include "session/Session.h"

#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "QStringPrinting.h"
#include "systest/ReportGridModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kz {
namespace {

using State = TestRun::State;

// What the frames say about the unit on the line.
struct Unit {
    bool layoutB = false;
    std::uint8_t model = 0x21;
    std::uint8_t mode = 1; // cool
    std::uint8_t td = 80;  // discharge temperature byte: 16 degC
};

// One round of the four frames of a unit whose compressor has run long enough for a test.
QByteArray cycle(const Unit& unit)
{
    return test::frameBytes(0, {{14, unit.mode}, {25, 60}, {32, 0x04}, {33, 0x04}}, unit.layoutB) +
           test::frameBytes(1, {{36, unit.td}}, unit.layoutB) +
           test::frameBytes(2, {}, unit.layoutB) +
           test::frameBytes(3, {{UnitIdentity::modelByte(unit.layoutB), unit.model}}, unit.layoutB);
}

constexpr int tdRow = 4;

// A case's name as the test's name: blanks become underscores.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    QString name = QString::fromLatin1(info.param.name);
    return name.replace(u' ', u'_').toStdString();
}

// A session on a fake port and a manual wall clock: every simulated second the unit sends one
// round of frames (while the line is up) and the clock's wake-up runs.
class SessionTest : public ::testing::Test {
protected:
    SessionTest()
    {
        session.setClock([this] { return now; });
        session.replay().setClock([this] { return now; });
        QObject::connect(&session, &Session::statusText,
                         [this](const QString& text) { statusTexts << text; });
        QObject::connect(&session.testRun(), &TestRun::statusText,
                         [this](const QString& text) { statusTexts << text; });
    }

    void seconds(int count)
    {
        for (int i = 0; i < count; ++i) {
            now += 1000;
            if (lineUp)
                port.deliver(cycle(unit));
            session.tmrTestClock_Timer();
        }
    }

    // Started and running a test at step `step`.
    void runLiveTestTo(int step)
    {
        session.start();
        seconds(1);
        ASSERT_EQ(session.testRun().state(), State::running);
        seconds(60 * step);
        ASSERT_EQ(session.testRun().testStep(), step);
    }

    bool saidSomething(const QString& part) const
    {
        return std::any_of(statusTexts.begin(), statusTexts.end(),
                           [&part](const QString& text) { return text.contains(part); });
    }

    QString writeCapture(const Unit& replayed, int cycles)
    {
        QByteArray bytes;
        for (int i = 0; i < cycles; ++i)
            bytes += cycle(replayed);
        const QString path = dir.filePath(QStringLiteral("2026-11-30_09-15-00.kzcap"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void replayToTheEnd()
    {
        session.setReplaySpeed(CaptureReplay::fastest);
        for (int i = 0; i < 1000 && !session.replay().isFinished(); ++i)
            session.replay().tick();
    }

    QTemporaryDir dir;
    FakeSerialPort port;
    Criteria criteria;
    Session session{port, criteria};
    qint64 now = 1000;
    Unit unit;
    bool lineUp = true;
    QStringList statusTexts;
};

TEST_F(SessionTest, FreshFramesRunTheTestToItsVerdictInFiveMinutes)
{
    runLiveTestTo(4);
    seconds(60);
    EXPECT_EQ(session.testRun().state(), State::finished);
    EXPECT_FALSE(session.testRun().conclusion().isEmpty());
    EXPECT_EQ(session.testRun().grid().text(tdRow, 6), QStringLiteral("16"));
}

struct PauseCase {
    const char* name;
    int pausedSeconds;
    bool discarded;
};

std::ostream& operator<<(std::ostream& out, const PauseCase& c)
{
    return out << c.name;
}

class SessionPauseTest : public SessionTest, public ::testing::WithParamInterface<PauseCase> {};

// No step is taken from the frozen record: the test's minute holds while nothing fresh comes
// and goes on where it stopped; a pause longer than a whole test ends the test.
TEST_P(SessionPauseTest, TheTestHoldsWhileThePortIsPaused)
{
    const PauseCase& c = GetParam();
    runLiveTestTo(1);
    seconds(30);
    session.pause();
    unit.td = 100; // what the unit does meanwhile is never sampled
    seconds(c.pausedSeconds);
    EXPECT_EQ(session.testRun().testStep(), c.discarded ? 0 : 1) << "no step while paused";
    if (c.discarded) {
        EXPECT_EQ(session.testRun().state(), State::idle);
        EXPECT_TRUE(saidSomething(QStringLiteral("discarded")));
        EXPECT_EQ(session.testRun().grid().text(tdRow, 2), QString());
        return;
    }
    EXPECT_TRUE(session.testWaiting());
    EXPECT_TRUE(saidSomething(QStringLiteral("waits for data")));
    unit.td = 90;
    session.start();
    seconds(29);
    EXPECT_EQ(session.testRun().testStep(), 1) << "the minute goes on where it stopped";
    seconds(1);
    EXPECT_EQ(session.testRun().testStep(), 2);
    EXPECT_EQ(session.testRun().grid().text(tdRow, 3), QStringLiteral("26"));
}

INSTANTIATE_TEST_SUITE_P(Pauses, SessionPauseTest,
                         ::testing::Values(PauseCase{"two minutes", 120, false},
                                           PauseCase{"just under a test", 300, false},
                                           PauseCase{"longer than a test", 302, true}),
                         caseName<PauseCase>);

TEST_F(SessionTest, ADiscardedTestStartsAgainOnFreshFrames)
{
    runLiveTestTo(2);
    session.pause();
    seconds(400);
    ASSERT_EQ(session.testRun().state(), State::idle);
    session.start();
    seconds(1);
    EXPECT_EQ(session.testRun().state(), State::running);
    EXPECT_EQ(session.testRun().testStep(), 0);
}

// A language change relabels the grid; what was measured stays.
TEST_F(SessionTest, NewHeadersKeepTheStepsTheMarksAndTheVerdict)
{
    runLiveTestTo(2);
    ReportHeaders german;
    german.unit = QStringLiteral("Einheit");
    german.steps[0] = QStringLiteral("1 Mal");
    session.setHeaders(german);
    const ReportGridModel& grid = session.testRun().grid();
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("Einheit"));
    EXPECT_EQ(grid.text(0, 2), QStringLiteral("1 Mal"));
    EXPECT_EQ(grid.text(tdRow, 2), QStringLiteral("16"));
    EXPECT_EQ(grid.text(tdRow, 3), QStringLiteral("16"));
    seconds(180);
    ASSERT_EQ(session.testRun().state(), State::finished);
    const QString conclusion = session.testRun().conclusion();
    ReportGridModel before = grid;
    session.setHeaders(ReportHeaders{});
    EXPECT_EQ(session.testRun().conclusion(), conclusion);
    for (int row = 1; row < ReportGridModel::rowCount; ++row) {
        for (int column = 2; column < ReportGridModel::columnCount; ++column) {
            EXPECT_EQ(grid.text(row, column), before.text(row, column)) << row << "," << column;
            EXPECT_EQ(grid.mark(row, column), before.mark(row, column)) << row << "," << column;
        }
    }
}

struct UnitCase {
    const char* name;
    Unit next;
    bool discarded;
};

std::ostream& operator<<(std::ostream& out, const UnitCase& c)
{
    return out << c.name;
}

class SessionUnitTest : public SessionTest, public ::testing::WithParamInterface<UnitCase> {};

// The device is unplugged at step 2 and a unit comes back: the same one goes on with its test,
// another one ends it and gets a test of its own.
TEST_P(SessionUnitTest, AnotherUnitAfterAReconnectEndsTheTest)
{
    const UnitCase& c = GetParam();
    session.setReconnectEnabled(true);
    runLiveTestTo(2);
    port.unplug();
    seconds(3);
    port.replug();
    session.reconnect().poll();
    ASSERT_TRUE(port.isOpen());
    unit = c.next;
    seconds(5);
    if (c.discarded) {
        EXPECT_TRUE(saidSomething(QStringLiteral("Another unit")));
        EXPECT_EQ(session.testRun().state(), State::running) << "a new test on the new unit";
        EXPECT_EQ(session.testRun().testStep(), 0);
        seconds(60);
        EXPECT_EQ(session.testRun().grid().text(tdRow, 3), QString());
    } else {
        EXPECT_FALSE(saidSomething(QStringLiteral("Another unit")));
        seconds(55);
        EXPECT_EQ(session.testRun().testStep(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, SessionUnitTest,
    ::testing::Values(UnitCase{"same unit", Unit{}, false},
                      UnitCase{"layout B heating", Unit{true, 0x21, 2, 80}, true},
                      UnitCase{"other model", Unit{false, 0x35, 1, 80}, true},
                      UnitCase{"heating", Unit{false, 0x21, 2, 80}, true},
                      UnitCase{"cool to dry", Unit{false, 0x21, 3, 80}, false}),
    caseName<UnitCase>);

// On a noisy line the receiver tries the other layout after every bad frame; a frame that
// passes by chance in the wrong layout is not another unit.
TEST_F(SessionTest, OneFrameInTheOtherLayoutIsNoNewUnit)
{
    runLiveTestTo(1);
    port.deliver(test::frameBytes(2, {}, true) + test::frameBytes(3, {}, true));
    seconds(60);
    EXPECT_FALSE(saidSomething(QStringLiteral("Another unit")));
    EXPECT_EQ(session.testRun().testStep(), 2);
}

// Replaying ends the live test; the replay's own test takes all its samples from the capture;
// going back to the port ends the replay's verdict.
TEST_F(SessionTest, OneTestOneSource)
{
    runLiveTestTo(2);
    Unit replayed;
    replayed.td = 90;
    QString error;
    ASSERT_TRUE(session.replayFile(writeCapture(replayed, 250), &error)) << error.toStdString();
    EXPECT_TRUE(session.replaying());
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(saidSomething(QStringLiteral("The live test ended")));
    EXPECT_EQ(session.testRun().state(), State::idle);
    replayToTheEnd();
    ASSERT_EQ(session.testRun().state(), State::finished);
    for (int column = 2; column <= 6; ++column)
        EXPECT_EQ(session.testRun().grid().text(tdRow, column), QStringLiteral("26")) << column;
    EXPECT_EQ(session.replayedFrom(), QStringLiteral("2026-11-30_09-15-00.kzcap"));
    EXPECT_TRUE(session.replayTitle().startsWith(
        QStringLiteral("Replay: 2026-11-30_09-15-00.kzcap, recorded 2026-11-30 09:15")));
    EXPECT_EQ(session.testTime().date(), QDate(2026, 11, 30));

    session.start();
    EXPECT_FALSE(session.replaying());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(session.testRun().state(), State::idle);
    EXPECT_TRUE(session.testRun().conclusion().isEmpty());
    EXPECT_EQ(session.replayedFrom(), QString());
}

struct RefusedCase {
    const char* name;
    const char* file; // in the test's folder
    qint64 size;      // -1: not made; 0: a folder
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c)
{
    return out << c.name;
}

class SessionRefusedReplayTest : public SessionTest,
                                 public ::testing::WithParamInterface<RefusedCase> {};

// A file the replay refuses changes nothing: the live test goes on with a minute of a minute.
TEST_P(SessionRefusedReplayTest, ChangesNothing)
{
    const RefusedCase& c = GetParam();
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    if (c.size == 0) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(c.file)));
    }
    if (c.size > 0) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(c.size));
    }
    session.setReplaySpeed(60);
    runLiveTestTo(1);
    QString error;
    EXPECT_FALSE(session.replayFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(session.replaying());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(session.testRun().state(), State::running);
    seconds(59);
    EXPECT_EQ(session.testRun().testStep(), 1);
    seconds(1);
    EXPECT_EQ(session.testRun().testStep(), 2);
}

INSTANTIATE_TEST_SUITE_P(Files, SessionRefusedReplayTest,
                         ::testing::Values(RefusedCase{"missing", "none.kzcap", -1},
                                           RefusedCase{"folder", "folder.kzcap", 0},
                                           RefusedCase{"too large", "huge.kzcap",
                                                       CaptureFile::maxCaptureBytes + 1}),
                         caseName<RefusedCase>);

// On line time the bytes are the clock: a step every 7200 bytes of fresh data, and a stretch
// without good frames holds the minute for as long as nothing fresh came.
TEST_F(SessionTest, LineTimeHoldsThroughAStretchWithoutFrames)
{
    session.beginStream(QStringLiteral("stdin"));
    std::vector<std::uint64_t> stepsAt;
    QObject::connect(&session.testRun(), &TestRun::gridChanged, [this, &stepsAt] {
        const auto step = static_cast<std::size_t>(session.testRun().testStep());
        if (step > stepsAt.size())
            stepsAt.push_back(session.receiver().bytesTaken());
    });
    const auto feedRoundsPast = [this](std::uint64_t position) {
        while (session.receiver().bytesTaken() <= position)
            session.streamBytes(cycle(unit));
    };
    session.streamBytes(cycle(unit));
    ASSERT_EQ(session.testRun().state(), State::running);
    const std::uint64_t startedAt = *session.testStartedAtByte();
    feedRoundsPast(startedAt + 7200);
    ASSERT_EQ(stepsAt.size(), 1u);
    EXPECT_EQ(stepsAt[0], startedAt + 7200);

    // A round ends with a good frame; the noise after it is fresh for its first 120 bytes, and
    // the next round's first frame (42 bytes) is not fresh until it is complete.
    const std::uint64_t noiseAt = session.receiver().bytesTaken();
    const std::uint64_t tested = noiseAt - startedAt;
    session.streamBytes(QByteArray(2400, '\x11'));
    feedRoundsPast(startedAt + 14400 + 2400);
    ASSERT_EQ(stepsAt.size(), 2u);
    EXPECT_EQ(stepsAt[1], noiseAt + 2400 + 42 + (14400 - tested - 120));
}

} // namespace
} // namespace kz
