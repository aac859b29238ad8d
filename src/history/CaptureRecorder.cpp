#include "history/CaptureRecorder.h"
#include "lang/ProgramTexts.h"

#include "LogCategories.h"
#include "history/CaptureFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kz {

namespace {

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

} // namespace

CaptureRecorder::CaptureRecorder(QObject* parent) : QObject(parent)
{
    syncTick.setObjectName(QStringLiteral("tmrRecordSync"));
    syncTick.setInterval(syncIntervalMs);
    connect(&syncTick, &QTimer::timeout, this, &CaptureRecorder::syncToDisk);
}

CaptureRecorder::~CaptureRecorder()
{
    end();
}

bool CaptureRecorder::begin(const QString& folder, const QDateTime& startedAt)
{
    end();
    if (!QDir().mkpath(folder)) {
        fail(programText(ProgramText::RecordingNoFolder).arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    const QString base = CaptureFile::baseName(startedAt);
    for (int suffix = 1; suffix <= maxNameSuffix; ++suffix) {
        const QString name = suffix == 1 ? base : base + QStringLiteral("_%1").arg(suffix);
        if (openNewPair(folder, name)) {
            qCInfo(lcHistory) << "Recording to" << capture.fileName();
            return true;
        }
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
    written = 0;
    unsynced = false;
    sinceStart.start();
    syncTick.start();
    if (!write(times, QByteArray(CaptureFile::timesHeader) + '\n')) {
        fail(times.errorString());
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
    // The bytes first: a times line never points past what is in the capture.
    if (!write(capture, bytes)) {
        fail(capture.errorString());
        return;
    }
    if (!write(times, CaptureFile::markLine({written, ms}))) {
        fail(times.errorString());
        return;
    }
    written += bytes.size();
    unsynced = true;
}

bool CaptureRecorder::write(QFile& file, const QByteArray& data)
{
    return file.write(data) == data.size();
}

void CaptureRecorder::syncToDisk()
{
    if (!isRecording() || !unsynced)
        return;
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
