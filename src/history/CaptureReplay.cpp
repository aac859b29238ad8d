#include "history/CaptureReplay.h"

#include "LogCategories.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace kz {

namespace {

// Bytes handed on in one signal: a long stretch that came all at once still goes in pieces the
// receiver and the display take in their stride.
constexpr qint64 maxPiece = 4096;

} // namespace

CaptureReplay::CaptureReplay(QObject* parent) : QObject(parent)
{
    ticker.setObjectName(QStringLiteral("tmrReplay"));
    ticker.setInterval(tickMs);
    connect(&ticker, &QTimer::timeout, this, &CaptureReplay::tick);
    QElapsedTimer* wall = new QElapsedTimer;
    wall->start();
    clock = [wall = std::shared_ptr<QElapsedTimer>(wall)] { return wall->elapsed(); };
}

void CaptureReplay::setClock(Clock newClock)
{
    clock = std::move(newClock);
}

bool CaptureReplay::open(const QString& capturePath, QString* error)
{
    stop();
    std::optional<CaptureFile::Capture> read = CaptureFile::read(capturePath, error);
    if (!read)
        return false;
    capture = std::move(*read);
    captureName = QFileInfo(capturePath).fileName();
    loaded = true;
    next = 0;
    replayAtResume = 0;
    qCInfo(lcHistory) << "Replaying" << capturePath << capture.bytes.size() << "bytes,"
                      << capture.marks.size() << "marks";
    return true;
}

void CaptureReplay::setSpeed(int speed)
{
    const qint64 now = replayClockMs();
    factor = std::max(1, speed);
    replayAtResume = now;
    clockAtResume = clock();
}

void CaptureReplay::start()
{
    if (!loaded || running)
        return;
    running = true;
    clockAtResume = clock();
    ticker.start();
}

void CaptureReplay::pause()
{
    if (!running)
        return;
    replayAtResume = replayClockMs();
    running = false;
    ticker.stop();
}

void CaptureReplay::stop()
{
    running = false;
    loaded = false;
    ticker.stop();
    capture = {};
}

qint64 CaptureReplay::replayClockMs() const
{
    if (!running)
        return replayAtResume;
    return replayAtResume + (clock() - clockAtResume) * factor;
}

void CaptureReplay::tick()
{
    if (!running)
        return;
    const qint64 now = replayClockMs();
    const qint64 size = capture.bytes.size();
    qint64 end = next;
    while (end < size && CaptureFile::arrivalMs(capture, end) <= now)
        ++end;
    while (next < end) {
        const qint64 piece = std::min(end - next, maxPiece);
        const qint64 from = next;
        next += piece;
        emit bytesDue(capture.bytes.mid(from, piece));
        if (!running)
            return; // a listener paused or stopped the replay
    }
    if (next >= size) {
        stop();
        emit finished();
    }
}

} // namespace kz
