#include "history/CaptureReplay.h"

#include "LogCategories.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace kz {

namespace {

// "2026-12-12_14-03-55.kzcap" or "2026-12-12_14-03-55_2.kzcap", as the recorder names them.
QDateTime timeInName(const QString& fileName)
{
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(_\\d+)?\\.kzcap$"));
    const QRegularExpressionMatch match = stamp.match(fileName);
    if (!match.hasMatch())
        return {};
    return QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

} // namespace

CaptureReplay::CaptureReplay(QObject* parent) : ByteSource(parent)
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
    std::optional<CaptureFile::Capture> read = CaptureFile::read(capturePath, error);
    if (!read)
        return false;
    stop();
    capture = std::move(*read);
    const QFileInfo info(capturePath);
    captureName = info.fileName();
    recorded = timeInName(captureName);
    if (!recorded.isValid())
        recorded = info.lastModified().addMSecs(-arrivalMs(capture.bytes.size()));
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
    factor = std::max(fastest, speed);
    replayAtResume = now;
    clockAtResume = clock();
    ticker.setInterval(factor == fastest ? 0 : tickMs);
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
    pending.clear();
    next = 0;
}

QByteArray CaptureReplay::readAll()
{
    return std::exchange(pending, QByteArray());
}

qint64 CaptureReplay::replayClockMs() const
{
    if (!running)
        return replayAtResume;
    return replayAtResume + (clock() - clockAtResume) * std::max(1, factor);
}

// The first byte not yet due; at the fastest speed everything is.
qint64 CaptureReplay::dueEnd() const
{
    const qint64 size = capture.bytes.size();
    const qint64 limit = std::min(size, next + maxSlice);
    if (factor == fastest)
        return limit;
    const qint64 now = replayClockMs();
    qint64 end = next;
    while (end < limit && CaptureFile::arrivalMs(capture, end) <= now)
        ++end;
    return end;
}

void CaptureReplay::tick()
{
    if (!running)
        return;
    const qint64 end = dueEnd();
    if (end > next) {
        pending += capture.bytes.mid(next, end - next);
        next = end;
        emit received();
        if (!running)
            return; // a listener paused or stopped the replay
    }
    if (next >= capture.bytes.size()) {
        running = false;
        ticker.stop();
        emit finished();
    }
}

} // namespace kz
