#pragma once

#include "history/CaptureFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kz {

// Writes every byte the port delivers to a new capture in the recordings folder, with its times
// file (see CaptureFile). Each batch goes to the system at once; the data reach the disk on a
// timer once a second, so a crash or a power cut loses at most the last second. Any failure ends
// the recording with one message and leaves reception alone.
//
// A recording cannot fill the disk: it ends at a size limit, and when the disk has less than a
// margin free. A times line is written only when a batch comes at least minMarkIntervalMs after
// the last line, so a line that hands on one byte per read still gives a small times file.
class CaptureRecorder : public QObject {
    Q_OBJECT
public:
    static constexpr int syncIntervalMs = 1000;
    // Names tried for one start time: NAME.kzcap, then NAME_2.kzcap up to this suffix.
    static constexpr int maxNameSuffix = 99;
    static constexpr qint64 minMarkIntervalMs = 100;
    // About 100 days of line time; only a runaway feed gets there. A replay reads it all.
    static constexpr qint64 defaultMaxBytes = CaptureFile::maxCaptureBytes;
    static constexpr qint64 minFreeDiskBytes = 256LL * 1024 * 1024;
    // Bytes free on the disk that holds a path; a seam for tests.
    using FreeSpace = std::function<qint64(const QString& path)>;

    explicit CaptureRecorder(QObject* parent = nullptr);
    ~CaptureRecorder() override;

    // Opens a new capture named after startedAt; an existing file is never opened for writing.
    // false, with failed() sent, when no capture could be made.
    bool begin(const QString& folder, const QDateTime& startedAt);
    bool isRecording() const { return capture.isOpen(); }
    QString capturePath() const { return capture.fileName(); }
    QTimer& syncTimer() { return syncTick; }
    void setMaxBytes(qint64 bytes) { maxBytes = bytes; }
    void setFreeSpace(FreeSpace probe) { freeSpace = std::move(probe); }

public slots:
    // A batch as it arrived, timed now.
    void append(const QByteArray& bytes);
    // A batch that arrived ms milliseconds after the start; tests give the time.
    void appendAt(const QByteArray& bytes, qint64 ms);
    // Puts what was written on the disk and checks that the capture is still there and the disk
    // not too full; the sync timer's tick.
    void syncToDisk();
    // Puts the rest on the disk and closes the capture.
    void end();

signals:
    // The recording stopped on an error; the text is for the status bar.
    void failed(const QString& text);

private:
    bool openNewPair(const QString& folder, const QString& base);
    bool write(QFile& file, const QByteArray& data);
    QString writeFailure(const QFile& file) const;
    // The reason to stop before the disk runs full or after the capture vanished, if any.
    QString stopReason() const;
    void fail(const QString& reason);

    QFile capture;
    QFile times;
    QElapsedTimer sinceStart;
    QTimer syncTick;
    qint64 written = 0;
    qint64 lastMarkMs = -1;
    qint64 maxBytes = defaultMaxBytes;
    FreeSpace freeSpace;
    bool unsynced = false;
};

} // namespace kz
