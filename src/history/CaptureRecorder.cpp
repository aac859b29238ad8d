/*
 * Records incoming bytes into a new capture file plus a times file that maps byte offsets to
 * milliseconds since the start. begin creates the folder, checks free space and claims a fresh
 * pair of names. appendAt writes each batch to the capture and, at most once per
 * minMarkIntervalMs, a mark line to the times file, while the sync timer calls syncToDisk to flush
 * both and recheck the files and the disk. Every error path goes through fail, which closes both
 * files and emits failed, so isRecording turns false and later batches are ignored.
 */
#include "history/CaptureRecorder.h"

#include "LogCategories.h"
#include "history/CaptureFile.h"
#include "lang/ProgramTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kz {

namespace {

// Flushes the file's written data to the device with the platform's own call; fdatasync may skip
// metadata such as the modification time. Any error gives false.
bool syncFile(QFile& file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#elif defined(Q_OS_MACOS)
    return ::fsync(file.handle()) == 0;
#else
    return ::fdatasync(file.handle()) == 0;
#endif
}

// NewOnly makes the system refuse an existing name, so no capture is ever overwritten, even by a
// second program started in the same second.
constexpr QIODevice::OpenMode newFileMode =
    QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;

constexpr qint64 mebibyte = 1024 * 1024;

// -1 when the volume cannot be found; callers read a negative value as unknown and do not stop for
// it.
qint64 systemFreeSpace(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

} // namespace

CaptureRecorder::CaptureRecorder(QObject* parent) : QObject(parent)
{
    syncTick.setObjectName(QStringLiteral("tmrRecordSync"));
    syncTick.setInterval(syncIntervalMs);
    connect(&syncTick, &QTimer::timeout, this, &CaptureRecorder::syncToDisk);
    freeSpace = systemFreeSpace;
}

CaptureRecorder::~CaptureRecorder()
{
    end();
}

bool CaptureRecorder::begin(const QString& folder, const QDateTime& startedAt)
{
    // A capture still open is flushed and closed before a new one is claimed.
    end();
    if (!QDir().mkpath(folder)) {
        fail(programText(ProgramText::RecordingNoFolder).arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // An unknown free space (-1) does not block; with the 256 MiB margin the message reports 256.
    if (const qint64 free = freeSpace(folder); free >= 0 && free < minFreeDiskBytes) {
        fail(programText(ProgramText::RecordingDiskLow)
                 .arg(minFreeDiskBytes / mebibyte)
                 .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const QString base = CaptureFile::baseName(startedAt);
    for (int suffix = 1; suffix <= maxNameSuffix; ++suffix) {
        const QString name = suffix == 1 ? base : base + QStringLiteral("_%1").arg(suffix);
        if (openNewPair(folder, name)) {
            qCInfo(lcHistory) << "Recording to" << capture.fileName();
            return true;
        }
        // If neither file of the pair exists under this name, the open failed for some other
        // reason, and further suffixes would fail the same way.
        if (!QFileInfo(QDir(folder), name + QLatin1String(CaptureFile::extension)).exists() &&
            !QFileInfo::exists(CaptureFile::timesPath(
                QDir(folder).filePath(name + QLatin1String(CaptureFile::extension)))))
            break; // not a name clash: the folder refuses new files
    }
    fail(programText(ProgramText::RecordingNoCapture).arg(QDir::toNativeSeparators(folder)));
    return false;
}

bool CaptureRecorder::openNewPair(const QString& folder, const QString& base)
{
    const QString path = QDir(folder).filePath(base + QLatin1String(CaptureFile::extension));
    // A leftover times file on its own also marks the name as taken, so a capture is never paired
    // with another recording's times.
    if (QFileInfo::exists(CaptureFile::timesPath(path)))
        return false;
    capture.setFileName(path);
    if (!capture.open(newFileMode))
        return false;
    times.setFileName(CaptureFile::timesPath(path));
    if (!times.open(newFileMode)) {
        // The empty capture just made is ours; a later start may use its name.
        capture.close();
        capture.remove();
        return false;
    }
    // Counters, clock and timer are reset only once both files are open.
    written = 0;
    lastMarkMs = -1;
    unsynced = false;
    sinceStart.start();
    syncTick.start();
    if (!write(times, QByteArray(CaptureFile::timesHeader) + '\n')) {
        fail(writeFailure(times));
        return true;
    }
    return true;
}

void CaptureRecorder::append(const QByteArray& bytes)
{
    if (isRecording())
        appendAt(bytes, sinceStart.elapsed());
}

void CaptureRecorder::appendAt(const QByteArray& bytes, qint64 ms)
{
    if (!isRecording() || bytes.isEmpty())
        return;
    // Checked before writing, so the capture never grows past maxBytes: with 100 bytes written, a
    // 50-byte batch and a 120-byte limit, nothing of the batch is written and the recording ends.
    if (written + bytes.size() > maxBytes) {
        fail(programText(ProgramText::RecordingLimitReached).arg(maxBytes / mebibyte));
        return;
    }
    // The bytes first: a times line never points past what is in the capture.
    if (!write(capture, bytes)) {
        fail(writeFailure(capture));
        return;
    }
    // The first batch is always marked, because lastMarkMs starts at -1. Batches at 0, 40 and 130
    // ms give marks at 0 and 130, and the mark at 0 covers the batch at 40. The mark takes written
    // before it grows, which is the offset of the batch's first byte.
    if (lastMarkMs < 0 || ms - lastMarkMs >= minMarkIntervalMs) {
        if (!write(times, CaptureFile::markLine({written, ms}))) {
            fail(writeFailure(times));
            return;
        }
        lastMarkMs = ms;
    }
    written += bytes.size();
    unsynced = true;
}

bool CaptureRecorder::write(QFile& file, const QByteArray& data)
{
    // A short write counts as a failure; the files are unbuffered, so this hands the data straight
    // to the system.
    return file.write(data) == data.size();
}

// The system's word for a full disk does not always reach the file's error text.
QString CaptureRecorder::writeFailure(const QFile& file) const
{
    const QString path = QDir::toNativeSeparators(file.fileName());
    // Exactly zero free bytes means the disk is full; an unknown (-1) or larger value falls back
    // to the file's own error text.
    if (freeSpace(QFileInfo(file.fileName()).absolutePath()) == 0)
        return programText(ProgramText::RecordingDiskFull).arg(path);
    return QStringLiteral("%1: %2").arg(path, file.errorString());
}

QString CaptureRecorder::stopReason() const
{
    // An open file lives on after its name is gone; writing on would record into nothing.
    if (!QFileInfo::exists(capture.fileName()) ||
        !QFileInfo::exists(CaptureFile::timesPath(capture.fileName())))
        return programText(ProgramText::RecordingFileGone)
            .arg(QDir::toNativeSeparators(capture.fileName()));
    const QString folder = QFileInfo(capture.fileName()).absolutePath();
    if (const qint64 free = freeSpace(folder); free >= 0 && free < minFreeDiskBytes)
        return programText(ProgramText::RecordingDiskLow)
            .arg(minFreeDiskBytes / mebibyte)
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

void CaptureRecorder::syncToDisk()
{
    if (!isRecording())
        return;
    // Runs on every tick, even when nothing new was written, so a vanished file or a filling disk
    // stops the recording during silence too.
    if (const QString reason = stopReason(); !reason.isEmpty()) {
        fail(reason);
        return;
    }
    if (!unsynced)
        return;
    // Cleared before the sync; a failed sync ends the recording.
    unsynced = false;
    if (!syncFile(capture) || !syncFile(times))
        fail(programText(ProgramText::RecordingWriteFailed));
}

void CaptureRecorder::end()
{
    syncToDisk();
    syncTick.stop();
    if (capture.isOpen())
        qCInfo(lcHistory) << "Recorded" << written << "bytes to" << capture.fileName();
    capture.close();
    times.close();
}

void CaptureRecorder::fail(const QString& reason)
{
    const QString name = QFileInfo(capture.fileName()).fileName();
    qCWarning(lcHistory) << "Recording stopped:" << name << reason;
    syncTick.stop();
    capture.close();
    times.close();
    emit failed(programText(ProgramText::RecordingStopped).arg(reason));
}

} // namespace kz
