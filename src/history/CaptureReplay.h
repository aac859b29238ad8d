#pragma once

#include "history/CaptureFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kz {

// Plays a capture back at its own pace, or faster: every tick hands on the bytes whose arrival
// time the replay clock has passed. The clock runs at speed times the wall clock and stands still
// while paused. Tests give their own clock and call tick() themselves.
class CaptureReplay : public QObject {
    Q_OBJECT
public:
    static constexpr int tickMs = 50;
    using Clock = std::function<qint64()>; // milliseconds, rising

    explicit CaptureReplay(QObject* parent = nullptr);

    void setClock(Clock clock);
    // Reads the capture; false, with the reason, when it cannot be read. Does not start.
    bool open(const QString& capturePath, QString* error);
    void setSpeed(int speed);
    int speed() const { return factor; }
    QString name() const { return captureName; }
    bool isActive() const { return loaded; }
    bool isPaused() const { return loaded && !running; }
    qint64 position() const { return next; }
    QTimer& tickTimer() { return ticker; }

public slots:
    void start();
    void pause();
    // Stops for good; nothing more is handed on.
    void stop();
    void tick();

signals:
    void bytesDue(const QByteArray& bytes);
    // The whole capture was handed on.
    void finished();

private:
    qint64 replayClockMs() const;

    Clock clock;
    QTimer ticker;
    CaptureFile::Capture capture;
    QString captureName;
    int factor = 1;
    bool loaded = false;
    bool running = false;
    qint64 next = 0;           // first byte not yet handed on
    qint64 clockAtResume = 0;  // wall clock when the replay last started
    qint64 replayAtResume = 0; // replay time then
};

} // namespace kz
