#pragma once

#include "link/FrameFormat.h"
#include "link/FrameReceiver.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

// Running the simulator built next to the tests, with bounded waits only.
namespace kz::test {

inline QString kzsimProgram()
{
    return QStringLiteral(KZSIM_PATH);
}

struct KzsimRun {
    bool finished = false; // exited by itself within the time allowed
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline KzsimRun runKzsim(const QStringList& arguments, int timeoutMs = 30000)
{
    KzsimRun run;
    QProcess process;
    process.start(kzsimProgram(), arguments);
    if (!process.waitForStarted(5000))
        return run;
    run.finished =
        process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Starts kzsim on a pty of its own and returns the slave path it announces, or an empty string.
inline QString startOnPty(QProcess& process, QStringList arguments)
{
    process.start(kzsimProgram(), arguments << QStringLiteral("--pty"));
    if (!process.waitForStarted(5000))
        return {};
    const QDeadlineTimer deadline(10000);
    while (!process.canReadLine() && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    const QByteArray line = process.readLine().trimmed();
    const QByteArray prefix = "kzsim: pty ";
    return line.startsWith(prefix) ? QString::fromUtf8(line.mid(prefix.size())) : QString();
}

// Pins COM1 of the program folder `home` to `device` (the simulator's pty or its link), as an
// administrator does in Initial/Ports.ini.
inline bool pinFirstPort(const QString& home, const QString& device)
{
    if (!QDir(home).mkpath(QStringLiteral("Initial")))
        return false;
    QFile pins(QDir(home).filePath(QStringLiteral("Initial/Ports.ini")));
    if (!pins.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return pins.write(QStringLiteral("1=%1\n").arg(device).toUtf8()) > 0;
}

struct SentFrame {
    int type = -1;
    QByteArray bytes;
    bool checksumOk = false;
};

// Cuts a stream that starts on a frame boundary into frames by their heads and lengths. A byte
// where a head should be ends the cut; `rest` gets what was left over.
inline QList<SentFrame> splitFrames(const QByteArray& stream, bool layoutB,
                                    QByteArray* rest = nullptr)
{
    QList<SentFrame> frames;
    qsizetype pos = 0;
    while (pos + 2 <= stream.size()) {
        const auto h1 = static_cast<std::uint8_t>(stream[pos]);
        const int type = FrameFormat::typeOfHead1(h1);
        if (type < 0 || static_cast<std::uint8_t>(stream[pos + 1]) !=
                            FrameFormat::head2[static_cast<std::size_t>(type)])
            break;
        const int length = FrameFormat::frameLength(type, layoutB);
        if (pos + length > stream.size())
            break;
        SentFrame frame;
        frame.type = type;
        frame.bytes = stream.mid(pos, length);
        const auto* data = reinterpret_cast<const std::uint8_t*>(frame.bytes.constData());
        frame.checksumOk =
            FrameFormat::checksum(std::span(data + 2, static_cast<std::size_t>(length - 3))) ==
            data[length - 1];
        frames << frame;
        pos += length;
    }
    if (rest)
        *rest = stream.mid(pos);
    return frames;
}

// The receiver assumes layout A until a checksum fails; one spoilt frame puts it into layout B
// before a layout-B stream starts, so that no frame of the stream is spent on finding out.
inline void primeLayoutB(FrameReceiver& receiver)
{
    std::vector<std::uint8_t> spoilt =
        FrameFormat::build(0, std::vector<std::uint8_t>(FrameFormat::dataLength(0, true)));
    spoilt.back() ^= 0x01;
    receiver.feed(spoilt);
}

} // namespace kz::test
