#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kz {

// A capture on disk: NAME.kzcap holds the bytes exactly as the port delivered them, so every tool
// that reads a byte stream reads it; NAME.kzcap.times beside it says when they came. The times
// file is text: the line "kzcap-times 1", then one line "OFFSET MS" per received batch, the
// batch's first byte offset in the capture and the milliseconds since the start. A capture
// without its times file is replayed on line time.
class CaptureFile {
public:
    static constexpr const char* extension = ".kzcap";
    static constexpr const char* timesSuffix = ".times";
    static constexpr const char* timesHeader = "kzcap-times 1";
    // The most a recording writes, about 100 days of line time; a replay streams from the file.
    static constexpr qint64 maxCaptureBytes = 1024LL * 1024 * 1024;
    // What a whole-file read holds in memory at most.
    static constexpr qint64 maxWholeReadBytes = 64 * 1024 * 1024;
    // A times file is read up to this size, about two weeks of marks ten times a second; the
    // bytes after its last mark come on line time.
    static constexpr qint64 maxTimesFileBytes = 32 * 1024 * 1024;
    // Marks closer than this to the one before are dropped on reading: they change no tick.
    static constexpr qint64 minMarkGapMs = 5;
    // A pause in a recording is replayed as at most this long, so a damaged times file cannot
    // stall a replay; longer than the watchdog, so a silent line still shows as one.
    static constexpr qint64 maxGapMs = 10000;
    // 1200 bit/s, a start and a stop bit around every byte.
    static constexpr qint64 lineBytesPerSecond = 120;

    struct Mark {
        qint64 offset = 0;
        qint64 ms = 0;
    };

    // When the bytes of a capture arrived.
    struct Timing {
        // Offsets and times both rising, offsets inside the capture; empty for line time.
        std::vector<Mark> marks;
        // The times file was longer than was read: after the last mark, line time.
        bool cut = false;
    };

    struct Capture {
        QByteArray bytes;
        Timing timing;
    };

    // "2026-12-12_14-03-55", the base of a capture started at that local time.
    static QString baseName(const QDateTime& startedAt);
    static QString timesPath(const QString& capturePath) { return capturePath + timesSuffix; }
    static QByteArray markLine(Mark mark);

    // The capture whole and whatever of its times file makes sense; nothing, with a reason, when
    // the capture cannot be read or is larger than maxWholeReadBytes.
    static std::optional<Capture> read(const QString& capturePath, QString* error);
    // The marks of the capture's times file that make sense, gaps clamped and close marks
    // thinned, in bounded time and memory.
    static Timing readTiming(const QString& capturePath, qint64 captureSize);
    // When the byte at offset arrives, in milliseconds since the start.
    static qint64 arrivalMs(const Timing& timing, qint64 offset);
    static qint64 arrivalMs(const Capture& capture, qint64 offset)
    {
        return arrivalMs(capture.timing, offset);
    }
};

} // namespace kz
