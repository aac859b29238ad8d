#pragma once

#include "history/CaptureRecorder.h"
#include "history/CaptureReplay.h"
#include "history/ConnectionHealth.h"
#include "history/TrendHistory.h"
#include "link/FrameReceiver.h"
#include "link/LinkIndicators.h"
#include "link/LinkSession.h"
#include "link/ReconnectWatcher.h"
#include "live/LiveClocks.h"
#include "live/LiveFeed.h"
#include "report/ReportLayout.h"
#include "session/MessageLog.h"
#include "session/TestClock.h"
#include "session/TestProgress.h"
#include "session/UnitIdentity.h"
#include "systest/Criteria.h"
#include "systest/TestRun.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace kz {

class SerialPort;
struct ReportHeaders;

// One session with the outdoor unit: where the bytes come from (the live port or a replayed
// capture), the receiver and the feed they go through, the system test with its clock, and what
// keeps watch beside them (recorder, reconnect, health, trends). The rules between them live
// here and nowhere else: a verdict comes from one unit, one source and fresh data. A test takes
// no step while the data are stale, is discarded when it waited longer than a whole test, when
// another unit appears on the line or when the source changes; a verdict never outlives its
// source. Windows send the commands and show what the signals say.
class Session : public QObject {
    Q_OBJECT
public:
    enum class Source { live, replay };
    using Clock = std::function<qint64()>; // milliseconds, rising

    // A test that waited longer than a whole test for data is no test any more.
    static constexpr int discardAfterMs = TestRecord::stepCount * TestRun::tmr1MinIntervalMs;
    // The receiver is fed at most this much at a time on line time, so that a timer started
    // while a piece is handled cannot fall due inside the same piece.
    static constexpr int maxLinePiece = 512;
    static_assert(maxLinePiece <
                      TestRun::tmrDemoRecycleIntervalMs * CaptureFile::lineBytesPerSecond / 1000,
                  "a timer started inside a piece must not fall due inside it");

    // The port stays the caller's; the criteria are read whenever a test needs them.
    Session(SerialPort& port, const Criteria& criteria, QObject* parent = nullptr);
    ~Session() override;

    // The wall clock of the live port, the health counts and the trends; tests set their own.
    void setClock(Clock clock);
    qint64 nowMs() const { return wallClock(); }
    // The time the trends are taken and drawn on: the wall clock on the live port, the line's
    // own time (its bytes at 120 a second since the replay began) during a replay, so a replay
    // at any speed draws its minutes as they were recorded.
    qint64 trendTimeMs() const;
    void setRecordingsFolder(const QString& folder) { recordingsFolder = folder; }

    bool replaying() const { return currentSource == Source::replay; }
    int replaySpeed() const { return speed; }
    // "Replay: NAME, recorded YYYY-MM-DD hh:mm", then in brackets the line time, the share
    // replayed, paused or finished, and the speed; empty when the live port is the source.
    QString replayStatus() const;
    QString replayTitle() const;
    QString replayPosition() const;
    // When the test happened: now for the live port; for a replay, the recording's own time of
    // the test's last sample (or of the line's present position before it ends).
    QDateTime testTime() const;
    // The name the report names when its test was replayed; empty for a live test.
    QString replayedFrom() const;
    // What a report of the test holds: its grid and conclusion, the units the engineer chose,
    // the test's time and, for a replayed test, what it was replayed from.
    ReportInputs reportInputs(const std::array<QString, ReportInputs::modelCount>& models,
                              int outdoorIndex) const;
    // Bytes taken by the receiver when the last test started.
    std::optional<std::uint64_t> testStartedAtByte() const { return startedAtByte; }
    // Whether a running test is waiting for fresh data.
    bool testWaiting() const;

    FrameReceiver& receiver() { return frameReceiver; }
    LiveFeed& feed() { return liveFeed; }
    LinkSession& link() { return linkSession; }
    LinkIndicators& indicators() { return linkIndicators; }
    LiveClocks& clocks() { return liveClocks; }
    TestRun& testRun() { return run; }
    const TestRun& testRun() const { return run; }
    TestClock& testClock() { return clock; }
    CaptureRecorder& recorder() { return captureRecorder; }
    CaptureReplay& replay() { return captureReplay; }
    ReconnectWatcher& reconnect() { return reconnectWatcher; }
    const ConnectionHealth& health() const { return connectionHealth; }
    const TrendHistory& trends() const { return trendHistory; }

    // Quitting now would lose a test: one runs, or its result was never saved.
    bool quitLosesATest() const;
    // The report holding the present result was written.
    void resultSaved() { resultKept = true; }

    // Where the test stands, for the status bar's countdown and bar.
    TestProgress testProgress() const;
    MessageLog& messages() { return messageLog; }

public slots:
    // Start: returns to the live port (ending a replay and its test) and opens it.
    void start();
    // Pause: closes the port; during a replay, holds it or lets it go on.
    void pause();
    void retest();
    void toggleDemoMode();
    // Replays a capture in place of the port. A file that cannot be replayed changes nothing;
    // false with the reason then.
    bool replayFile(const QString& path, QString* error);
    // Back to the live port, closed until Start; the replay's test ends with it.
    void stopReplay();
    // 1, 10, 60 or CaptureReplay::fastest.
    void setReplaySpeed(int speed);
    void setRecording(bool on);
    void setReconnectEnabled(bool on);
    void setHeaders(const kz::ReportHeaders& headers);
    void setPulsesPerRevChoice(int pulses);
    // Closes everything on the way out.
    void quit();

    // Line time without a window: bytes of a capture streamed in (kzreport). The session
    // becomes a replay of `name` on line time; every call hands on the next bytes.
    void beginStream(const QString& name);
    void streamBytes(const QByteArray& bytes);

    // The wall clock's wake-up: the test's minute, its staleness and its discarding on the
    // live port. Public so tests drive it on a manual clock.
    void tmrTestClock_Timer();

signals:
    void statusText(const QString& text);
    // Something stopped on an error (a recording): it stays in view until the engineer saw it.
    void errorText(const QString& text);
    // The source, the replay's speed or pause, or its position changed.
    void replayStateChanged();
    // Once a second: the health indicator and the dimming of old values look again.
    void healthTick();
    // A good frame was decoded; views that follow the record redraw.
    void decoded(int frameType);

private:
    // Bytes the receiver took since the source in use began.
    qint64 lineBytes() const;
    void connectLink();
    void connectFeed();
    void connectTest();
    void connectWatchers();

    void takeFromReplay();
    void feedLine(const QByteArray& bytes);
    void feedOnLineTime(const char* bytes, std::size_t count);
    qint64 sourcePosition() const;
    void advanceTestClock();
    void scheduleWake();
    void goodFrame();
    void frameDecoded(int frameType, DecodeEffects effects);
    void checkUnit(int frameType);
    void checkWaiting();
    // The capture's name, or the stream's.
    QString replayName() const;
    void testStarted();
    void testEvaluated();
    void endTestOfSource(const QString& reason);
    void discardTest(const QString& reason);
    void useSource(Source source);
    void leaveLivePort();
    void lineLost(const QString& reason);

    SerialPort& port;
    Clock wallClock;
    FrameReceiver frameReceiver;
    LiveFeed liveFeed{frameReceiver};
    LinkSession linkSession;
    LinkIndicators linkIndicators;
    LiveClocks liveClocks;
    TestClock clock;
    TestRun run;
    CaptureRecorder captureRecorder;
    CaptureReplay captureReplay;
    ReconnectWatcher reconnectWatcher;
    ConnectionHealth connectionHealth;
    TrendHistory trendHistory;
    UnitIdentity identity;
    UnitIdentity::Value testUnit;
    QTimer tmrTestClock;
    QTimer tmrHealth;

    Source currentSource = Source::live;
    QString streamName; // the replay's name when it is streamed in without a capture file
    QDateTime streamRecordedAt;
    std::uint64_t lineBase = 0; // bytes taken when the replay began
    std::optional<std::uint64_t> startedAtByte;
    std::optional<std::uint64_t> finishedAtByte;
    int speed = 1;
    MessageLog messageLog;
    bool resultKept = false;
    bool recording = false;
    bool waitingShown = false;
    qint64 positionShownAt = 0;
    QString recordingsFolder;
};

} // namespace kz
