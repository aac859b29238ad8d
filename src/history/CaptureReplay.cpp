/*
 * Plays a capture file back as a ByteSource. open loads the file and its timing, and start runs a
 * timer whose tick moves the bytes that are due into pending and emits received; readAll then
 * takes them. The replay clock is replayAtResume plus the wall time since clockAtResume, times the
 * speed, so start, pause and setSpeed only rebase those two values. stop unloads everything, and
 * tick emits finished once every byte has been handed on.
 */
#include "history/CaptureReplay.h"

#include "LogCategories.h"
#include "lang/ProgramTexts.h"
#include "settings/RegularFile.h"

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
    // The shared pointer lets copies of the clock share one timer and frees it with the last copy.
    clock = [wall = std::shared_ptr<QElapsedTimer>(wall)] { return wall->elapsed(); };
}

void CaptureReplay::setClock(Clock newClock)
{
    clock = std::move(newClock);
}

bool CaptureReplay::open(const QString& capturePath, QString* error)
{
    // Both checks run on a local file; stop() runs only once both pass.
    auto opened = std::make_unique<QFile>(capturePath);
    if (!RegularFile::openForReading(*opened, error))
        return false;
    if (opened->size() > CaptureFile::maxCaptureBytes) {
        if (error)
            *error = programText(ProgramText::CaptureTooLarge)
                         .arg(CaptureFile::maxCaptureBytes / (1024 * 1024));
        return false;
    }
    stop();
    file = std::move(opened);
    bytesTotal = file->size();
    timing = CaptureFile::readTiming(capturePath, bytesTotal);
    const QFileInfo info(capturePath);
    captureName = info.fileName();
    recorded = timeInName(captureName);
    if (!recorded.isValid())
        recorded = info.lastModified().addMSecs(-arrivalMs(bytesTotal));
    loaded = true;
    next = 0;
    replayAtResume = 0;
    qCInfo(lcHistory) << "Replaying" << capturePath << bytesTotal << "bytes," << timing.marks.size()
                      << "marks";
    return true;
}

void CaptureReplay::setSpeed(int speed)
{
    const qint64 now = replayClockMs();
    // Rebases at the current replay time so the position does not jump: at replay 10 s, a switch
    // from 1 to 60 gives 70 s one wall second later. A negative speed becomes fastest.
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
    file.reset();
    bytesTotal = 0;
    timing = {};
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
    // At fastest (0) the clock runs at wall pace; dueEnd does not consult it then.
    return replayAtResume + (clock() - clockAtResume) * std::max(1, factor);
}

// The first byte not yet due; at the fastest speed everything is.
qint64 CaptureReplay::dueEnd() const
{
    const qint64 limit = std::min(bytesTotal, next + maxSlice);
    if (factor == fastest)
        return limit;
    const qint64 now = replayClockMs();
    qint64 end = next;
    // Scans byte by byte, over at most maxSlice bytes per tick.
    while (end < limit && arrivalMs(end) <= now)
        ++end;
    return end;
}

void CaptureReplay::tick()
{
    if (!running)
        return;
    const qint64 end = dueEnd();
    if (end > next) {
        const QByteArray slice = file->seek(next) ? file->read(end - next) : QByteArray();
        if (slice.size() < end - next) {
            // The file was cut short under the replay: what is there has been played.
            qCWarning(lcHistory) << "Capture ended early:" << file->fileName()
                                 << file->errorString();
            // Shrinking bytesTotal lets the check below finish the replay.
            bytesTotal = next + slice.size();
        }
        pending += slice;
        next += slice.size();
        if (!slice.isEmpty()) {
            emit received();
            // A listener of received may stop the replay, which frees the file, so nothing more is
            // touched.
            if (!running)
                return; // a listener paused or stopped the replay
        }
    }
    if (next >= bytesTotal) {
        running = false;
        ticker.stop();
        emit finished();
    }
}

} // namespace kz
