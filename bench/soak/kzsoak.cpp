// Long runs of the real main window, offscreen, receiving from kzsim on a pty through the real
// QSerialPort layer with recording and the trend plots on. Each mode prints its figures:
//   soak    N frames of kzsim --fast; the capture against kzsim --file for the same options,
//           resident memory every 5 s and its growth after the first minute, the worst delay
//           of a 50 ms heartbeat on the window's event loop.
//   kill    a child kzsoak receives from kzsim --fast, is killed with SIGKILL after a few
//           seconds, and kzdecode must read its capture to the last complete frame.
//   cpu     kzsim paced at the line rate for N seconds; the process's CPU time over them, and
//           with --paints the widgets that repainted most.
//   replay  a capture replayed through the window at --speed (60 by default, 0 for the fastest)
//           for N seconds or until it ends; bytes handed on a second, and the verdict.
#include "KzsimRunner.h"
#include "ResidentMemory.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "history/CaptureReplay.h"
#include "link/FrameFormat.h"
#include "link/QtSerialPort.h"
#include "settings/AppFolders.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace kz;

QString onlyCapture(const QString& home)
{
    const QDir folder(home + QStringLiteral("/Recordings"));
    const QStringList names = folder.entryList({QStringLiteral("*.kzcap")}, QDir::Files);
    return names.size() == 1 ? folder.filePath(names.first()) : QString();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What kzsim sends for these options, written to a file instead of a pty.
QByteArray simulatorBytes(QStringList arguments, const QString& scratch)
{
    const QString path = scratch + QStringLiteral("/expected.bin");
    QProcess process;
    process.start(kz::test::kzsimProgram(), arguments << QStringLiteral("--file") << path);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return {};
    return readAll(path);
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A timer on the window's event loop; how late its ticks come says how long the loop was busy.
class Heartbeat {
public:
    static constexpr int intervalMs = 50;
    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout,
                         [this] { worst = std::max(worst, clock.restart() - intervalMs); });
        clock.start();
        timer.start(intervalMs);
    }
    qint64 worstDelayMs() const { return worst; }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 worst = 0;
};

// The main window as the engineer runs it, with the trend plots open and recording on.
struct Assistant {
    explicit Assistant(const QString& home)
        : folders(AppFolders::fromProgramFolder(home)),
          window(folders, new QtSerialPort(folders.programFolder), prompts)
    {
        window.myLineInputTextFile(QStringLiteral(":/language/Language_English.ini"));
        auto* record = window.findChild<QAction*>(QStringLiteral("mnuRecordSessions"));
        if (!record->isChecked())
            record->trigger();
        window.show();
        window.findChild<QAction*>(QStringLiteral("mnuTrends"))->trigger();
    }
    void start() { window.findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger(); }
    QString box(int index)
    {
        return window.findChild<QLineEdit*>(QStringLiteral("txtOutdoorDisp_%1").arg(index))->text();
    }

    AppFolders folders;
    ScriptedPrompts prompts;
    MainWindow window;
};

// Paint events by widget over the measured stretch, largest painted area first: a widget that
// repaints far more than its own values change is where idle CPU goes. It filters every event,
// so the CPU figure of a run that counts is a little high.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    void print(double seconds) const
    {
        QList<std::pair<qint64, QString>> rows;
        for (auto it = tallies.begin(); it != tallies.end(); ++it)
            rows.append({it->pixels, it.key()});
        std::sort(rows.begin(), rows.end(), std::greater<>());
        for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), 20); ++i)
            std::printf("  %6.2f paints/s %8.0f px/s  %s\n",
                        tallies.value(rows[i].second).paints / seconds,
                        static_cast<double>(rows[i].first) / seconds, qPrintable(rows[i].second));
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QString parent = object->parent() ? object->parent()->objectName() : QString();
        Tally& tally = tallies[QStringLiteral("%1 %2 in %3")
                                   .arg(QString::fromLatin1(object->metaObject()->className()),
                                        object->objectName(), parent)];
        ++tally.paints;
        for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
            tally.pixels += static_cast<qint64>(rect.width()) * rect.height();
        return false;
    }

private:
    struct Tally {
        int paints = 0;
        qint64 pixels = 0;
    };
    QHash<QString, Tally> tallies;
};

int fail(const char* text)
{
    std::fprintf(stderr, "kzsoak: %s\n", text);
    return 1;
}

struct MemoryTrace {
    long atOneMinuteKb = -1;
    long lastKb = -1;
    long peakKb = 0;
    QString series; // "seconds:kB" every sample
    void sample(qint64 elapsedMs)
    {
        lastKb = bench::residentKb();
        series += QStringLiteral(" %1:%2").arg(elapsedMs / 1000).arg(lastKb);
        peakKb = std::max(peakKb, lastKb);
        if (atOneMinuteKb < 0 && elapsedMs >= 60000)
            atOneMinuteKb = lastKb;
    }
};

int compareCapture(const QString& home, const QStringList& simulatorOptions)
{
    const QString capture = onlyCapture(home);
    if (capture.isEmpty())
        return fail("expected exactly one capture");
    const QByteArray recorded = readAll(capture);
    const QByteArray expected = simulatorBytes(simulatorOptions, home);
    const qsizetype same =
        std::mismatch(recorded.begin(), recorded.end(), expected.begin(), expected.end()).first -
        recorded.begin();
    std::printf(
        "capture %lld bytes, kzsim --file %lld bytes, equal %s (first difference at %lld)\n",
        static_cast<long long>(recorded.size()), static_cast<long long>(expected.size()),
        recorded == expected ? "yes" : "NO", static_cast<long long>(same));
    return recorded == expected ? 0 : 1;
}

int runSoak(int frames)
{
    QTemporaryDir home;
    const QStringList options = {QStringLiteral("--fast"), QStringLiteral("--count"),
                                 QString::number(frames)};
    QProcess simulator;
    const QString pty = kz::test::startOnPty(simulator, options);
    if (pty.isEmpty() || !kz::test::pinFirstPort(home.path(), pty))
        return fail("kzsim did not start on a pty");
    Assistant assistant(home.path());
    Heartbeat heartbeat;
    MemoryTrace memory;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { memory.sample(elapsed.elapsed()); });
    sampler.start(5000);
    QObject::connect(&simulator, &QProcess::finished, qApp, &QCoreApplication::quit);
    assistant.start();
    qApp->exec();
    const double seconds = static_cast<double>(elapsed.elapsed()) / 1000.0;
    assistant.window.findChild<QAction*>(QStringLiteral("Menu_Pause"))->trigger();
    memory.sample(elapsed.elapsed());
    std::printf("%d frames in %.1f s (%.0f frames/s); Run State %s\n", frames, seconds,
                frames / seconds, qPrintable(assistant.box(0)));
    std::printf("resident memory: at 1 min %ld kB, at the end %ld kB, peak %ld kB, growth "
                "after the first minute %ld kB\n",
                memory.atOneMinuteKb, memory.lastKb, memory.peakKb,
                memory.atOneMinuteKb < 0 ? 0 : memory.lastKb - memory.atOneMinuteKb);
    std::printf("resident memory (s:kB):%s\n", qPrintable(memory.series));
    std::printf("heartbeat (50 ms): worst delay %lld ms; messages shown %lld\n",
                static_cast<long long>(heartbeat.worstDelayMs()),
                static_cast<long long>(assistant.prompts.messages.size()));
    return compareCapture(home.path(), options);
}

// The child of the kill mode: receives until it is killed.
int runReceiver(const QString& home)
{
    Assistant assistant(home);
    assistant.start();
    return qApp->exec();
}

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Frames kzdecode reads from a capture, or -1 when it fails.
int decodedFrames(const QString& capture)
{
    QProcess decoder;
    decoder.start(QStringLiteral(KZDECODE_PATH), {capture});
    if (!decoder.waitForFinished(120000) || decoder.exitCode() != 0)
        return -1;
    return static_cast<int>(decoder.readAllStandardOutput().count('\n'));
}

// Complete frames at the start of a layout-A stream that begins on a frame.
int completeFrames(const QByteArray& stream)
{
    int frames = 0;
    qsizetype pos = 0;
    while (pos < stream.size()) {
        const int type = FrameFormat::typeOfHead1(static_cast<std::uint8_t>(stream[pos]));
        if (type < 0 || pos + FrameFormat::frameLength(type, false) > stream.size())
            break;
        pos += FrameFormat::frameLength(type, false);
        ++frames;
    }
    return frames;
}

int runKill(int seconds)
{
    QTemporaryDir home;
    const QStringList options = {QStringLiteral("--fast")};
    QProcess simulator;
    const QString pty = kz::test::startOnPty(simulator, options);
    if (pty.isEmpty() || !kz::test::pinFirstPort(home.path(), pty))
        return fail("kzsim did not start on a pty");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--mode"), QStringLiteral("receive"), QStringLiteral("--home"),
                 home.path()});
    waitFor(seconds * 1000);
    child.kill(); // SIGKILL: no flush, no close
    child.waitForFinished(5000);
    simulator.kill();
    simulator.waitForFinished(5000);
    const QString capture = onlyCapture(home.path());
    const QByteArray recorded = readAll(capture);
    const int frames = decodedFrames(capture);
    const int shortestFrame =
        *std::min_element(FrameFormat::lengthLayoutA.begin(), FrameFormat::lengthLayoutA.end());
    const QByteArray expected =
        simulatorBytes({QStringLiteral("--fast"), QStringLiteral("--count"),
                        QString::number(recorded.size() / shortestFrame + 8)},
                       home.path());
    const bool prefix = !recorded.isEmpty() && expected.startsWith(recorded);
    const int complete = completeFrames(recorded);
    std::printf("killed after %d s: capture %lld bytes, a prefix of kzsim's stream %s, "
                "%d complete frames in it, kzdecode read %d (times file %lld bytes)\n",
                seconds, static_cast<long long>(recorded.size()), prefix ? "yes" : "NO", complete,
                frames, static_cast<long long>(readAll(capture + QStringLiteral(".times")).size()));
    return prefix && frames > 0 && frames == complete ? 0 : 1;
}

int runCpu(int seconds, bool countPaints)
{
    QTemporaryDir home;
    QProcess simulator;
    const QString pty =
        kz::test::startOnPty(simulator, {QStringLiteral("--comp-time"), QStringLiteral("900")});
    if (pty.isEmpty() || !kz::test::pinFirstPort(home.path(), pty))
        return fail("kzsim did not start on a pty");
    Assistant assistant(home.path());
    assistant.start();
    waitFor(5000); // past the window's first layout and the first frames
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    std::unique_ptr<PaintCounter> paints;
    if (countPaints)
        paints = std::make_unique<PaintCounter>();
    waitFor(seconds * 1000);
    const double cpu = cpuSeconds() - cpuBefore;
    const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    if (paints) {
        std::printf("paints over the measured stretch, largest area first:\n");
        paints->print(wallSeconds);
    }
    std::printf("paced reception %.1f s: CPU %.3f s = %.2f %% of one core; Run State %s, "
                "capture %lld bytes\n",
                wallSeconds, cpu, 100.0 * cpu / wallSeconds, qPrintable(assistant.box(0)),
                static_cast<long long>(readAll(onlyCapture(home.path())).size()));
    simulator.kill();
    simulator.waitForFinished(5000);
    return 0;
}

int runReplay(const QString& capture, int seconds, int speed)
{
    QTemporaryDir home;
    Assistant assistant(home.path());
    MainWindow& window = assistant.window;
    QString error;
    // Through the session, as the menu replays, so the test clock runs on line time.
    window.session().setReplaySpeed(speed);
    if (!window.session().replayFile(capture, &error))
        return fail(qPrintable(error));
    CaptureReplay& replay = window.captureReplay();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QObject::connect(&replay, &CaptureReplay::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const qint64 bytes = replay.position();
    const qint64 size = QFileInfo(capture).size();
    std::printf(
        "replay at speed %d for %.1f s: %lld bytes handed on, %.0f bytes/s (CPU %.1f %%); the "
        "whole capture of %lld bytes %s %.0f s\n",
        speed, wallSeconds, static_cast<long long>(bytes), static_cast<double>(bytes) / wallSeconds,
        100.0 * (cpuSeconds() - cpuBefore) / wallSeconds, static_cast<long long>(size),
        replay.isFinished() ? "took" : "would take",
        static_cast<double>(size) * wallSeconds / static_cast<double>(std::max<qint64>(bytes, 1)));
    std::printf("verdict: %s\n", qPrintable(window.systemTest().conclusion()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the engineer's own settings stay untouched
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("soak, kill, cpu or replay."),
                                  QStringLiteral("MODE"), QStringLiteral("soak"));
    const QCommandLineOption frames(QStringLiteral("frames"), QStringLiteral("soak: frames."),
                                    QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("kill, cpu, replay: seconds."),
                                     QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption capture(QStringLiteral("capture"),
                                     QStringLiteral("replay: the capture."), QStringLiteral("FILE"),
                                     QStringLiteral("/tmp/day.bin"));
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("receive: folder."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption countPaints(QStringLiteral("paints"),
                                         QStringLiteral("cpu: also count paints by widget."));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("replay: 1, 10, 60, or 0 for the fastest."),
                                   QStringLiteral("N"), QStringLiteral("60"));
    parser.addOptions({mode, frames, seconds, capture, home, countPaints, speed});
    parser.process(app);
    const QString which = parser.value(mode);
    const int n = parser.value(seconds).toInt();
    if (which == QLatin1String("soak"))
        return runSoak(parser.value(frames).toInt());
    if (which == QLatin1String("kill"))
        return runKill(n);
    if (which == QLatin1String("cpu"))
        return runCpu(n, parser.isSet(countPaints));
    if (which == QLatin1String("replay"))
        return runReplay(parser.value(capture), n, parser.value(speed).toInt());
    if (which == QLatin1String("receive"))
        return runReceiver(parser.value(home));
    return fail("unknown --mode");
}
