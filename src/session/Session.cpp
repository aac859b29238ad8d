#include "session/Session.h"
#include "lang/ProgramTexts.h"

#include "LogCategories.h"
#include "link/SerialPort.h"
#include "report/ReportPictures.h"
#include "systest/ReportGridModel.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>

namespace kz {

namespace {

constexpr int heartbeatMs = 1000;

QString lineTimeText(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

Session::Session(SerialPort& port, const Criteria& criteria, QObject* parent)
    : QObject(parent), port(port), linkSession(port, frameReceiver),
      liveClocks(liveFeed.record(), frameReceiver),
      clock(LinkSession::watchdogMs, TestRun::tmr1MinIntervalMs, TestRun::tmrDemoRecycleIntervalMs),
      run(liveFeed.writableRecord(), criteria, clock.timer(TestClock::Which::minute),
          clock.timer(TestClock::Which::demoRecycle)),
      connectionHealth(LinkSession::watchdogMs)
{
    auto wall = std::make_shared<QElapsedTimer>();
    wall->start();
    wallClock = [wall] { return wall->elapsed(); };
    clock.restart(TestClock::Base::wall, wallClock());

    tmrTestClock.setObjectName(QStringLiteral("tmrTestClock"));
    tmrTestClock.setSingleShot(true);
    connect(&tmrTestClock, &QTimer::timeout, this, &Session::tmrTestClock_Timer);
    tmrHealth.setObjectName(QStringLiteral("tmrHealth"));
    tmrHealth.setInterval(heartbeatMs);
    connect(&tmrHealth, &QTimer::timeout, this, &Session::healthTick);

    connectLink();
    connectFeed();
    connectTest();
    connectWatchers();
}

Session::~Session() = default;

void Session::setClock(Clock newClock)
{
    wallClock = std::move(newClock);
    if (clock.base() == TestClock::Base::wall)
        clock.restart(TestClock::Base::wall, wallClock());
}

// Bytes from either source go through the link's receive path, so the watchdog, the indicators
// and the health counts see a replay as they see the port; only the port's are recorded.
void Session::connectLink()
{
    linkSession.setSink([this](const QByteArray& bytes) { feedLine(bytes); });
    connect(&captureReplay, &CaptureReplay::received, this, &Session::takeFromReplay);
    connect(&captureReplay, &CaptureReplay::finished, this, [this] {
        emit statusText(programText(ProgramText::ReplayFinished).arg(captureReplay.name()));
        emit replayStateChanged();
    });

    connect(&linkSession, &LinkSession::started, &linkIndicators, &LinkIndicators::started);
    connect(&linkSession, &LinkSession::paused, &linkIndicators, &LinkIndicators::paused);
    connect(&linkSession, &LinkSession::portItemChanged, &linkIndicators,
            &LinkIndicators::portItemChanged);
    connect(&linkSession, &LinkSession::bytesArrived, &linkIndicators,
            &LinkIndicators::bytesArrived);
    connect(&linkSession, &LinkSession::lineSilent, &linkIndicators, &LinkIndicators::lineSilent);
    connect(&linkSession, &LinkSession::connectionLost, &linkIndicators,
            &LinkIndicators::connectionLost);
    connect(&linkSession, &LinkSession::reconnected, &linkIndicators, &LinkIndicators::reconnected);
}

// What follows a frame, in this order: the indicators and the health counts learn of the
// checksum; the feed shows the record as it stood; a good frame brings the test clock up to the
// frame, counts as fresh data and runs the start check; after decoding, the clocks, the trends
// and the unit's identity follow the record, and the views are told.
void Session::connectFeed()
{
    connect(&liveFeed, &LiveFeed::frameBegun, &linkIndicators, &LinkIndicators::frameBegun);
    connect(&liveFeed, &LiveFeed::frameProgress, &linkIndicators, &LinkIndicators::frameProgress);
    connect(&liveFeed, &LiveFeed::checksumChecked, this, [this](int type, bool good) {
        linkIndicators.checksumChecked(type, good);
        connectionHealth.frameChecked(good, frameReceiver.layoutB(), wallClock());
    });
    connect(&liveFeed, &LiveFeed::testStartCheck, this, &Session::goodFrame);
    connect(&liveFeed, &LiveFeed::decoded, this, &Session::frameDecoded);
    connect(&liveFeed, &LiveFeed::frameDone, &linkIndicators, &LinkIndicators::frameDone);
}

void Session::connectTest()
{
    connect(&clock, &TestClock::minuteTick, &run, &TestRun::tmr1Min_Timer);
    connect(&clock, &TestClock::demoRecycleTick, &run, &TestRun::tmrDemoRecycle_Timer);
    connect(&clock, &TestClock::scheduleChanged, this, &Session::scheduleWake);
    connect(&run, &TestRun::started, this, &Session::testStarted);
    // A sample's time goes into the trends when the grid shows it.
    connect(&run, &TestRun::gridChanged, this, [this] {
        if (run.testRunning() && run.testStep() > 0)
            trendHistory.markStep(trendTimeMs(), run.testStep());
    });
    connect(&run, &TestRun::verdictChanged, this, &Session::testEvaluated);
    connect(&run, &TestRun::demoModeChanged, this,
            [this](bool on) { clock.setFreshnessRequired(!on); });
}

// The recorder follows the port: every Start opens a new capture, Pause and a lost device end
// it, unless the device is watched for, when the capture goes on across the reconnect.
void Session::connectWatchers()
{
    const auto opened = [this] { connectionHealth.opened(port.description(), wallClock()); };
    connect(&linkSession, &LinkSession::started, this, [this, opened] {
        opened();
        if (recording)
            captureRecorder.begin(recordingsFolder, QDateTime::currentDateTime());
    });
    connect(&linkSession, &LinkSession::reconnected, this, opened);
    connect(&linkSession, &LinkSession::paused, this, [this] {
        connectionHealth.closed();
        captureRecorder.end();
    });
    connect(&linkSession, &LinkSession::bytesCounted, this,
            [this](int count) { connectionHealth.bytesReceived(count, wallClock()); });
    connect(&linkSession, &LinkSession::bytesReceived, this, [this](const QByteArray& bytes) {
        if (currentSource == Source::live)
            captureRecorder.append(bytes);
    });
    connect(&linkSession, &LinkSession::connectionLost, this, &Session::lineLost);
    connect(&captureRecorder, &CaptureRecorder::failed, this, &Session::errorText);
    reconnectWatcher.setAttempt([this] { return port.deviceAvailable() && linkSession.reopen(); });
    tmrHealth.start();
}

void Session::lineLost(const QString& reason)
{
    // The line is down, not paused: the indicator turns red until the device is back.
    reconnectWatcher.watch();
    if (!reconnectWatcher.isEnabled())
        captureRecorder.end();
    if (reconnectWatcher.isWatching())
        emit statusText(programText(ProgramText::LinkWaitingToComeBack).arg(reason));
}

void Session::start()
{
    if (currentSource == Source::replay)
        stopReplay();
    linkSession.start();
    reconnectWatcher.stop();
}

void Session::pause()
{
    if (currentSource == Source::replay) {
        if (captureReplay.isPaused())
            captureReplay.start();
        else
            captureReplay.pause();
        emit replayStateChanged();
        return;
    }
    leaveLivePort();
    linkIndicators.testPaused();
}

void Session::leaveLivePort()
{
    linkSession.closePort();
    captureRecorder.end();
    reconnectWatcher.stop();
    connectionHealth.closed();
}

void Session::retest()
{
    run.Menu_Retest_Click();
}

void Session::toggleDemoMode()
{
    run.mnuDemoMode_Click();
}

bool Session::replayFile(const QString& path, QString* error)
{
    if (!captureReplay.open(path, error))
        return false;
    streamName.clear();
    if (currentSource == Source::live)
        leaveLivePort();
    endTestOfSource(
        currentSource == Source::live
            ? programText(ProgramText::TestLiveEndedReplaying).arg(captureReplay.name())
            : programText(ProgramText::TestReplayEndedReplaying).arg(captureReplay.name()));
    useSource(Source::replay);
    captureReplay.setSpeed(speed);
    captureReplay.start();
    emit replayStateChanged();
    return true;
}

void Session::beginStream(const QString& name)
{
    captureReplay.stop();
    streamName = name;
    useSource(Source::replay);
}

void Session::streamBytes(const QByteArray& bytes)
{
    linkSession.takeBytes(bytes);
}

void Session::stopReplay()
{
    if (currentSource != Source::replay)
        return;
    captureReplay.stop();
    streamName.clear();
    endTestOfSource(programText(ProgramText::TestReplayEndedLive));
    useSource(Source::live);
    emit replayStateChanged();
}

// A new source starts from nothing: no frame half read, no unit known, the test clock on the
// source's own time, and trends of its own (their times are on that source's clock).
void Session::useSource(Source source)
{
    currentSource = source;
    trendHistory.clear();
    frameReceiver.resetToIdle();
    identity.reset();
    testUnit = {};
    lineBase = frameReceiver.bytesTaken();
    startedAtByte.reset();
    finishedAtByte.reset();
    waitingShown = false;
    if (source == Source::live)
        clock.restart(TestClock::Base::wall, wallClock());
    else
        clock.restart(TestClock::Base::line, 0);
    clock.setFreshnessRequired(!run.demoMode());
}

void Session::setReplaySpeed(int newSpeed)
{
    speed = newSpeed;
    captureReplay.setSpeed(newSpeed);
    emit replayStateChanged();
}

void Session::setRecording(bool on)
{
    recording = on;
    if (on && currentSource == Source::live && port.isOpen() && !captureRecorder.isRecording())
        captureRecorder.begin(recordingsFolder, QDateTime::currentDateTime());
    if (!on)
        captureRecorder.end();
}

void Session::setReconnectEnabled(bool on)
{
    reconnectWatcher.setEnabled(on);
}

void Session::setHeaders(const ReportHeaders& headers)
{
    run.setHeaders(headers);
}

void Session::setPulsesPerRevChoice(int pulses)
{
    liveFeed.setPulsesPerRevChoice(static_cast<std::int16_t>(pulses));
}

void Session::quit()
{
    reconnectWatcher.stop();
    linkSession.closePort();
    liveClocks.timer().stop();
    captureReplay.stop();
    captureRecorder.end();
    tmrTestClock.stop();
    tmrHealth.stop();
}

void Session::takeFromReplay()
{
    if (currentSource != Source::replay) {
        captureReplay.readAll();
        return;
    }
    linkSession.takeBytes(captureReplay.readAll());
    // The position is shown to the second; a fast replay need not say so more often.
    const qint64 now = wallClock();
    if (now - positionShownAt >= heartbeatMs) {
        positionShownAt = now;
        emit replayStateChanged();
    }
}

// On the wall clock the bytes go straight in and the wake-up timer takes the steps; on line
// time the bytes are the clock, so they go in pieces that end where the next step falls due.
void Session::feedLine(const QByteArray& bytes)
{
    const auto count = static_cast<std::size_t>(bytes.size());
    if (clock.base() == TestClock::Base::wall) {
        frameReceiver.feed(bytes.constData(), count);
        return;
    }
    feedOnLineTime(bytes.constData(), count);
}

// A step due when N bytes have been taken is taken after byte N-1 and before byte N; one due
// exactly at the end of the input waits for the next bytes.
void Session::feedOnLineTime(const char* bytes, std::size_t count)
{
    while (count > 0) {
        advanceTestClock();
        checkWaiting();
        clock.runDue();
        std::size_t piece = std::min<std::size_t>(count, maxLinePiece);
        if (const std::optional<std::int64_t> until = clock.untilNextEvent())
            piece =
                std::min<std::size_t>(piece, static_cast<std::size_t>(std::max<qint64>(1, *until)));
        frameReceiver.feed(bytes, piece);
        bytes += piece;
        count -= piece;
    }
    advanceTestClock();
}

qint64 Session::trendTimeMs() const
{
    if (currentSource == Source::live)
        return wallClock();
    return lineBytes() * 1000 / CaptureFile::lineBytesPerSecond;
}

qint64 Session::sourcePosition() const
{
    if (clock.base() == TestClock::Base::wall)
        return wallClock();
    return lineBytes();
}

qint64 Session::lineBytes() const
{
    return static_cast<qint64>(frameReceiver.bytesTaken() - lineBase);
}

void Session::advanceTestClock()
{
    clock.advanceTo(sourcePosition());
}

// The wall clock is woken when a step falls due, when the data grow stale and when a stale test
// has waited long enough to be discarded; frames in between need no wake-up of their own.
void Session::scheduleWake()
{
    if (clock.base() != TestClock::Base::wall) {
        tmrTestClock.stop();
        return;
    }
    std::optional<std::int64_t> next = clock.untilNextEvent();
    if (run.state() == TestRun::State::running && !clock.fresh()) {
        const std::int64_t discardIn = std::max<std::int64_t>(0, discardAfterMs - clock.staleFor());
        next = next ? std::min(*next, discardIn + 1) : discardIn + 1;
    }
    if (!next) {
        tmrTestClock.stop();
        return;
    }
    tmrTestClock.start(static_cast<int>(std::clamp<std::int64_t>(*next, 0, discardAfterMs + 1)));
}

void Session::tmrTestClock_Timer()
{
    advanceTestClock();
    checkWaiting();
    clock.runDue();
    scheduleWake();
}

// A running test holds while the data are stale and says so once; one that waited longer than
// a whole test is discarded.
void Session::checkWaiting()
{
    if (run.state() != TestRun::State::running || clock.fresh()) {
        waitingShown = false;
        return;
    }
    if (clock.staleFor() > clock.units(discardAfterMs)) {
        discardTest(programText(ProgramText::TestDiscardedNoData).arg(discardAfterMs / 60000));
        return;
    }
    if (!waitingShown) {
        waitingShown = true;
        emit statusText(programText(ProgramText::TestWaitsForData).arg(run.testStep() + 1));
    }
}

void Session::goodFrame()
{
    advanceTestClock();
    checkWaiting();
    const bool wasFresh = clock.fresh();
    clock.frameGood();
    if (waitingShown) {
        waitingShown = false;
        emit statusText(programText(ProgramText::TestFreshData));
    }
    run.TryStartTest();
    // A test that waited was woken for its discarding; now its minute runs again.
    if (clock.base() == TestClock::Base::wall && (!wasFresh || !tmrTestClock.isActive()))
        scheduleWake();
}

void Session::frameDecoded(int frameType, DecodeEffects effects)
{
    liveClocks.decoded(frameType, effects);
    trendHistory.append(trendTimeMs(), liveFeed.record(), frameType);
    checkUnit(frameType);
    emit decoded(frameType);
}

// The frame's unit is compared with the one the running test started on; a finished test keeps
// its verdict, which belongs to the unit it was taken from.
void Session::checkUnit(int frameType)
{
    const FrameStore& store = liveFeed.store();
    const auto& data = store.frameData[static_cast<std::size_t>(frameType)];
    identity.frameGood(frameType, store.layoutB, data);
    if (frameType == 0)
        identity.modeDecoded(liveFeed.record().outdoorMode);
    if (run.state() != TestRun::State::running)
        return;
    if (UnitIdentity::differs(testUnit, identity.value())) {
        discardTest(programText(ProgramText::TestDiscardedOtherUnit));
        return;
    }
    // What was not known of the unit at the start is learnt as its frames come.
    testUnit.learn(identity.value());
}

void Session::testStarted()
{
    resultKept = false;
    startedAtByte = frameReceiver.bytesTaken();
    finishedAtByte.reset();
    testUnit = identity.value();
    trendHistory.markStart(trendTimeMs());
}

void Session::testEvaluated()
{
    if (run.state() == TestRun::State::finished)
        finishedAtByte = frameReceiver.bytesTaken();
}

// A verdict or a test in progress belongs to the source it came from.
void Session::endTestOfSource(const QString& reason)
{
    if (run.state() == TestRun::State::idle && run.conclusion().isEmpty())
        return;
    discardTest(reason);
}

void Session::discardTest(const QString& reason)
{
    run.discard(reason);
    testUnit = {};
    startedAtByte.reset();
    finishedAtByte.reset();
    waitingShown = false;
}

bool Session::testWaiting() const
{
    return run.state() == TestRun::State::running && !clock.fresh();
}

QString Session::replayName() const
{
    return streamName.isEmpty() ? captureReplay.name() : streamName;
}

QString Session::replayStatus() const
{
    const QString title = replayTitle();
    if (title.isEmpty() || !streamName.isEmpty())
        return title;
    return title + QStringLiteral(" (") + replayPosition() + u')';
}

QString Session::replayTitle() const
{
    if (currentSource != Source::replay)
        return {};
    const QDateTime recorded = streamName.isEmpty() ? captureReplay.recordedAt() : QDateTime();
    if (!recorded.isValid())
        return programText(ProgramText::ReplayTitle).arg(replayName());
    return programText(ProgramText::ReplayTitleRecorded)
        .arg(replayName(), recorded.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString Session::replayPosition() const
{
    if (currentSource != Source::replay || !streamName.isEmpty())
        return {};
    const qint64 size = captureReplay.size();
    const qint64 at = captureReplay.position();
    const int percent = size > 0 ? static_cast<int>(at * 100 / size) : 100;
    QString text =
        QStringLiteral("%1, %2 %").arg(lineTimeText(captureReplay.arrivalMs(at))).arg(percent);
    if (captureReplay.isFinished())
        text += programText(ProgramText::ReplayFinishedSuffix);
    else if (captureReplay.isPaused())
        text += programText(ProgramText::ReplayPausedSuffix);
    if (speed == CaptureReplay::fastest)
        text += programText(ProgramText::ReplayFastestSuffix);
    else
        text += QStringLiteral(", \u00d7%1").arg(speed);
    return text;
}

QDateTime Session::testTime() const
{
    if (currentSource != Source::replay || !streamName.isEmpty() ||
        !captureReplay.recordedAt().isValid())
        return QDateTime::currentDateTime();
    const std::uint64_t at = finishedAtByte.value_or(frameReceiver.bytesTaken());
    const auto offset = static_cast<qint64>(at - lineBase);
    return captureReplay.recordedAt().addMSecs(
        captureReplay.arrivalMs(std::max<qint64>(0, offset - 1)));
}

ReportInputs Session::reportInputs(const std::array<QString, ReportInputs::modelCount>& models,
                                   int outdoorIndex) const
{
    ReportInputs inputs;
    inputs.grid = ReportInputs::gridTexts(run.grid());
    inputs.conclusion = run.conclusion();
    inputs.models = models;
    inputs.outdoorIndex = outdoorIndex;
    inputs.at = testTime();
    inputs.replayedFrom = replayedFrom();
    inputs.logoPng = ReportPictures::logoPng();
    inputs.unitPng = ReportPictures::unitPng();
    return inputs;
}

QString Session::replayedFrom() const
{
    if (currentSource != Source::replay)
        return {};
    return replayName();
}

bool Session::quitLosesATest() const
{
    if (run.demoMode())
        return false;
    return run.state() == TestRun::State::running ||
           (run.state() == TestRun::State::finished && !resultKept);
}

TestProgress Session::testProgress() const
{
    const LiveRecord& record = liveFeed.record();
    TestProgress::Inputs in;
    in.test = run.state();
    in.stepsTaken = run.testStep();
    in.fresh = clock.fresh();
    in.compressorRunning = record.runFreq > 0;
    in.compressorSeconds = record.compStateTime;
    in.startDelaySeconds = run.startDelaySeconds();
    in.nextSampleMs = clock.remainingMs(TestClock::Which::minute);
    return TestProgress::of(in);
}

} // namespace kz
