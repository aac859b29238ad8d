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
    // Nearly a week of line time: more than any session, small enough to hold in memory.
    static constexpr qint64 maxCaptureBytes = 64 * 1024 * 1024;
    // 1200 bit/s, a start and a stop bit around every byte.
    static constexpr qint64 lineBytesPerSecond = 120;

    struct Mark {
        qint64 offset = 0;
        qint64 ms = 0;
    };

    struct Capture {
        QByteArray bytes;
        // Offsets and times both rising, offsets inside the capture; empty for line time.
        std::vector<Mark> marks;
    };

    // "2026-12-12_14-03-55", the base of a capture started at that local time.
    static QString baseName(const QDateTime& startedAt);
    static QString timesPath(const QString& capturePath) { return capturePath + timesSuffix; }
    static QByteArray markLine(Mark mark);

    // The capture and whatever of its times file makes sense; nothing, with a reason, when the
    // capture cannot be read or is too large.
    static std::optional<Capture> read(const QString& capturePath, QString* error);
    // When the byte at offset arrives, in milliseconds since the start.
    static qint64 arrivalMs(const Capture& capture, qint64 offset);

private:
    static std::vector<Mark> readMarks(const QString& timesFile, qint64 captureSize);
};

} // namespace kz
