// The tools read a capture the assistant recorded as they read any byte stream; a recording
// killed mid-session leaves a capture they read up to what was put on the disk.
#include "ToolProcess.h"
#include "history/CaptureFile.h"
#include "history/CaptureRecorder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kz;

namespace {

// Runs the simulator with --comp-time 900 and the given frame count and returns what it wrote to
// standard output. A nonzero exit fails the test but does not stop it, so the caller may get an
// empty or partial stream.
QByteArray simulated(int frames)
{
    const test::ToolRun run =
        test::simulatorStream({QStringLiteral("--comp-time"), QStringLiteral("900"),
                               QStringLiteral("--count"), QString::number(frames)});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return run.output;
}

// Runs a tool by its path and gives its standard output. As with simulated, a nonzero exit is
// recorded as a failure and the test goes on.
QByteArray run(const char* tool, const QStringList& arguments)
{
    const test::ToolRun done = test::runTool(QString::fromLatin1(tool), arguments);
    EXPECT_EQ(done.exitCode, 0) << done.errors.toStdString();
    return done.output;
}

// Writes the stream as a plain file for the tools to read beside the capture. Every call writes
// the same name, plain.bin, so a second call in one test replaces the first file.
QString writeRaw(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("plain.bin"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The stream goes to the recorder in the uneven batches a port delivers.
QString record(const QTemporaryDir& dir, const QByteArray& bytes)
{
    CaptureRecorder recorder;
    EXPECT_TRUE(
        recorder.begin(dir.filePath(QStringLiteral("Recordings")), QDateTime::currentDateTime()));
    qint64 ms = 0;
    // Batch sizes cycle 1, 2, …, 7, 1 because batch % 7 + 1 maps 7 back to 1, so 28 bytes take
    // seven appends. Each append is stamped 50 ms after the one before. mid clips the last batch
    // at the stream's end.
    for (qsizetype at = 0, batch = 1; at < bytes.size(); at += batch, batch = batch % 7 + 1)
        recorder.appendAt(bytes.mid(at, batch), ms += 50);
    recorder.end();
    return recorder.capturePath();
}

struct ToolCase {
    const char* name;
    const char* tool;
    QStringList options;
};

std::ostream& operator<<(std::ostream& out, const ToolCase& c)
{
    return out << c.name;
}

class CaptureToolsTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(CaptureToolsTest, ReadsARecordedCaptureAsTheStreamItHolds)
{
    QTemporaryDir dir;
    const QByteArray stream = simulated(300);
    ASSERT_GT(stream.size(), 1000);
    const QString capture = record(dir, stream);
    ASSERT_TRUE(capture.endsWith(QStringLiteral(".kzcap")));
    // The capture must give byte for byte what the raw stream gives. It must also give something,
    // so that two empty outputs cannot pass as equal.
    const QByteArray fromCapture = run(GetParam().tool, GetParam().options + QStringList{capture});
    EXPECT_FALSE(fromCapture.isEmpty());
    EXPECT_EQ(fromCapture,
              run(GetParam().tool, GetParam().options + QStringList{writeRaw(dir, stream)}));
}

INSTANTIATE_TEST_SUITE_P(Tools, CaptureToolsTest,
                         ::testing::Values(ToolCase{"kzdecode", KZDECODE_PATH, {}},
                                           ToolCase{"kzreport", KZREPORT_PATH, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child process records, puts a second's worth on the disk, records half a frame more and is
// killed. What it left is a capture whose frames up to the kill all decode.
TEST(CaptureAfterKill, HoldsEveryFrameWrittenBeforeTheKill)
{
    QTemporaryDir dir;
    const QByteArray stream = simulated(40);
    const QString folder = dir.filePath(QStringLiteral("Recordings"));
    const QDateTime startedAt = QDateTime::currentDateTime();
    // The cut is a byte count, not a frame edge, so the synced half may end inside a frame.
    const qsizetype cut = stream.size() / 2;

    // The child only records and then dies, calling _exit rather than returning into gtest. Status
    // 3 means begin failed; status 4 is reached only if the kill did not happen.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CaptureRecorder recorder;
        if (!recorder.begin(folder, startedAt))
            ::_exit(3);
        recorder.appendAt(stream.left(cut), 0);
        // Only this half is forced to the disk. The five bytes after it are appended but never
        // synced before the kill.
        recorder.syncToDisk();
        recorder.appendAt(stream.mid(cut, 5), 1000);
        ::kill(::getpid(), SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended through _exit(3) or _exit(4) fails here, not at the decode.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The parent cannot ask the child's recorder for its path, so it builds the name from the same
    // start time.
    const QString capture =
        folder + QLatin1Char('/') + CaptureFile::baseName(startedAt) + QStringLiteral(".kzcap");
    const QByteArray decoded = run(KZDECODE_PATH, {capture});
    const QByteArray expected = run(KZDECODE_PATH, {writeRaw(dir, stream.left(cut))});
    EXPECT_FALSE(expected.isEmpty());
    // The capture may decode to more lines from the unsynced bytes. It must still begin with
    // exactly what the synced half decodes to.
    EXPECT_TRUE(decoded.startsWith(expected));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
