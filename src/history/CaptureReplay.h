#pragma once

#include "history/CaptureFile.h"
#include "link/ByteSource.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace kz {

// Plays a capture back at its own pace, or faster: every tick hands on the bytes whose arrival
// time the replay clock has passed, never more than a bounded slice read from the file, so the
// window answers between ticks whatever the times file says and a capture of any size the
// recorder writes costs no more memory than a small one. The clock runs at speed times the wall
// clock and stands still while paused; at the fastest speed every tick hands on one slice and the
// next tick follows as soon as the window is idle. Tests give their own clock and call tick()
// themselves.
class CaptureReplay : public ByteSource {
    Q_OBJECT
public:
    static constexpr int tickMs = 50;
    // As fast as the window keeps up.
    static constexpr int fastest = 0;
    // Bytes handed on by one tick at most.
    static constexpr qint64 maxSlice = 16 * 1024;
    using Clock = std::function<qint64()>; // milliseconds, rising

    explicit CaptureReplay(QObject* parent = nullptr);

    void setClock(Clock clock);
    // Reads the capture; false, with the reason, when it cannot be read, and then whatever was
    // playing plays on. Does not start.
    bool open(const QString& capturePath, QString* error);
    // 1, 10, 60 times the recorded pace, or fastest.
    void setSpeed(int speed);
    int speed() const { return factor; }
    QString name() const { return captureName; }
    // When the recording began: from its name as the recorder gives it, else the file's time.
    QDateTime recordedAt() const { return recorded; }
    bool isActive() const { return loaded; }
    bool isPaused() const { return loaded && !running && !isFinished(); }
    // Every byte was handed on; the capture stays loaded until it is stopped or replaced.
    bool isFinished() const { return loaded && next >= bytesTotal; }
    // Bytes handed on so far, and of the whole capture.
    qint64 position() const { return next; }
    qint64 size() const { return bytesTotal; }
    // When the byte at offset arrived, in milliseconds since the recording began.
    qint64 arrivalMs(qint64 offset) const { return CaptureFile::arrivalMs(timing, offset); }
    QTimer& tickTimer() { return ticker; }

    QByteArray readAll() override;
    QString description() const override { return captureName; }

public slots:
    void start();
    void pause();
    // Stops for good; nothing more is handed on.
    void stop();
    void tick();

signals:
    // The whole capture was handed on.
    void finished();

private:
    qint64 replayClockMs() const;
    qint64 dueEnd() const;

    Clock clock;
    QTimer ticker;
    std::unique_ptr<QFile> file; // open while loaded
    qint64 bytesTotal = 0;
    CaptureFile::Timing timing;
    QString captureName;
    QDateTime recorded;
    QByteArray pending;
    int factor = 1;
    bool loaded = false;
    bool running = false;
    qint64 next = 0;           // first byte not yet handed on
    qint64 clockAtResume = 0;  // wall clock when the replay last started
    qint64 replayAtResume = 0; // replay time then
};

} // namespace kz
