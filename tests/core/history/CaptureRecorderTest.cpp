#include "history/CaptureRecorder.h"
#include "history/CaptureFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace kz;

namespace {

const QDateTime startedAt(QDate(2026, 12, 12), QTime(14, 3, 55));

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class CaptureRecorderTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString folder() const { return home.filePath(QStringLiteral("Recordings/")); }
    QString named(const QString& name) const { return QDir(folder()).filePath(name); }

    // Collects the recorder's failure messages in `failed` and has it see `freeBytes` free on
    // the disk.
    void watch(CaptureRecorder& recorder)
    {
        QObject::connect(&recorder, &CaptureRecorder::failed,
                         [this](const QString& text) { failed << text; });
        recorder.setFreeSpace([this](const QString&) { return freeBytes; });
    }

    QStringList failed;
    qint64 freeBytes = 1LL << 40;
};

TEST_F(CaptureRecorderTest, WritesTheBytesAsReceivedAndTheirTimes)
{
    CaptureRecorder recorder;
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    EXPECT_EQ(recorder.capturePath(), named(QStringLiteral("2026-12-12_14-03-55.kzcap")));
    recorder.appendAt(QByteArray("\x55\x01\x02", 3), 0);
    recorder.appendAt(QByteArray(), 10);
    recorder.appendAt(QByteArray("\xaa\x00", 2), 1250);
    // Before the end, what was handed over is in the files already.
    EXPECT_EQ(contents(recorder.capturePath()), QByteArray("\x55\x01\x02\xaa\x00", 5));
    recorder.end();
    EXPECT_EQ(contents(CaptureFile::timesPath(recorder.capturePath())),
              QByteArray("kzcap-times 1\n0 0\n3 1250\n"));

    QString error;
    const auto capture = CaptureFile::read(recorder.capturePath(), &error);
    ASSERT_TRUE(capture);
    EXPECT_EQ(CaptureFile::arrivalMs(*capture, 2), 0);
    EXPECT_EQ(CaptureFile::arrivalMs(*capture, 4), 1250);
}

// Whatever holds the name, a capture or only its times file, keeps it; the next free suffix is
// taken and the old files stay as they were.
TEST_F(CaptureRecorderTest, NeverOverwritesAnExistingCapture)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString first = named(QStringLiteral("2026-12-12_14-03-55.kzcap"));
    QFile old(first);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QFile strayTimes(named(QStringLiteral("2026-12-12_14-03-55_2.kzcap.times")));
    ASSERT_TRUE(strayTimes.open(QIODevice::WriteOnly));
    strayTimes.close();

    CaptureRecorder recorder;
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    recorder.appendAt("new", 0);
    recorder.end();
    EXPECT_EQ(recorder.capturePath(), named(QStringLiteral("2026-12-12_14-03-55_3.kzcap")));
    EXPECT_EQ(contents(first), QByteArray("old"));
    EXPECT_EQ(contents(recorder.capturePath()), QByteArray("new"));

    CaptureRecorder again;
    ASSERT_TRUE(again.begin(folder(), startedAt));
    EXPECT_EQ(again.capturePath(), named(QStringLiteral("2026-12-12_14-03-55_4.kzcap")));
}

// A folder that takes no files: a plain file where the folder should be, or a read-only folder
// (which root writes all the same).
TEST_F(CaptureRecorderTest, AFolderThatTakesNoFileStopsWithOneMessage)
{
    QFile blocker(home.filePath(QStringLiteral("Recordings")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CaptureRecorder recorder;
    watch(recorder);
    EXPECT_FALSE(recorder.begin(folder(), startedAt));
    EXPECT_FALSE(recorder.isRecording());
    recorder.appendAt("ignored", 0);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.front().startsWith(QStringLiteral("Recording stopped: ")));

    if (::geteuid() == 0)
        return;
    const QString readOnly = home.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(recorder.begin(readOnly, startedAt));
    EXPECT_EQ(failed.count(), 2);
    EXPECT_TRUE(QDir(readOnly).isEmpty());
}

// A disk that fills up mid-session: the file size limit makes the next write fail as a full
// disk would, without a special file system.
TEST_F(CaptureRecorderTest, AWriteFailureStopsTheRecordingAndKeepsWhatWasWritten)
{
    CaptureRecorder recorder;
    watch(recorder);
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    recorder.appendAt(QByteArray(100, 'a'), 0);

    freeBytes = 0;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 120;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    recorder.appendAt(QByteArray(100, 'b'), 500);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(recorder.isRecording());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(
        failed.front(),
        QStringLiteral("Recording stopped: the disk is full (%1)").arg(recorder.capturePath()));
    recorder.appendAt("after", 900);
    recorder.syncToDisk();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(contents(recorder.capturePath()).startsWith(QByteArray(100, 'a')));
}

// A line that hands on one byte per read still writes a times line at most every 100 ms.
TEST_F(CaptureRecorderTest, MarksAtMostTenTimesASecond)
{
    CaptureRecorder recorder;
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    for (qint64 ms = 0; ms < 60000; ms += 10)
        recorder.appendAt("x", ms);
    recorder.end();
    const QList<QByteArray> lines =
        contents(CaptureFile::timesPath(recorder.capturePath())).trimmed().split('\n');
    EXPECT_EQ(lines.size(), 1 + 600);
    EXPECT_EQ(lines.at(1), "0 0");
    EXPECT_EQ(lines.at(2), "10 100");

    QString error;
    const auto capture = CaptureFile::read(recorder.capturePath(), &error);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->bytes.size(), 6000);
    EXPECT_EQ(CaptureFile::arrivalMs(*capture, 9), 0) << "unmarked bytes come with the mark before";
}

// What ends a recording before it can fill the disk: its size limit when a batch would pass it,
// and at the next tick a disk close to full or a capture whose folder was removed.
struct StopCase {
    const char* name;
    std::function<void(CaptureRecorder&, qint64& freeBytes, const QString& folder)> act;
    const char* says;
};

const StopCase stopCases[] = {
    {"SizeLimit",
     [](CaptureRecorder& recorder, qint64&, const QString&) {
         recorder.setMaxBytes(2LL * 1024 * 1024);
         recorder.appendAt(QByteArray(1024 * 1024 + 1, 'b'), 100);
     },
     "Recording stopped: the capture reached its limit of 2 MiB; start a new recording to go on"},
    {"DiskNearlyFull",
     [](CaptureRecorder& recorder, qint64& freeBytes, const QString&) {
         freeBytes = CaptureRecorder::minFreeDiskBytes - 1;
         recorder.syncToDisk();
     },
     "Recording stopped: less than 256 MiB are free on the disk of {folder}"},
    {"FolderRemoved",
     [](CaptureRecorder& recorder, qint64&, const QString& folder) {
         QDir(folder).removeRecursively();
         recorder.syncToDisk();
     },
     "Recording stopped: {capture} was deleted or its folder removed"},
};

class RecordingStops : public CaptureRecorderTest,
                       public ::testing::WithParamInterface<StopCase> {};

TEST_P(RecordingStops, WithOneMessageAndKeepsWhatWasWritten)
{
    CaptureRecorder recorder;
    watch(recorder);
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    recorder.appendAt(QByteArray(1024 * 1024, 'a'), 0);
    const QString capture = recorder.capturePath();

    GetParam().act(recorder, freeBytes, folder());
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front(),
              QString::fromUtf8(GetParam().says)
                  .replace(QStringLiteral("{capture}"), capture)
                  .replace(QStringLiteral("{folder}"), QDir(folder()).absolutePath()));
    if (QFile::exists(capture)) {
        EXPECT_EQ(contents(capture), QByteArray(1024 * 1024, 'a'));
    }
    recorder.syncToDisk();
    EXPECT_EQ(failed.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingStops, ::testing::ValuesIn(stopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureRecorderTest, DoesNotStartOnANearlyFullDisk)
{
    CaptureRecorder recorder;
    watch(recorder);
    freeBytes = CaptureRecorder::minFreeDiskBytes / 2;
    EXPECT_FALSE(recorder.begin(folder(), startedAt));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.front().contains(QStringLiteral("less than 256 MiB are free")));
    EXPECT_FALSE(QDir(folder()).exists() && !QDir(folder()).isEmpty());
}

// The data reach the disk on the recorder's own one-second timer, while the recording runs.
TEST_F(CaptureRecorderTest, SyncsOnASecondTimerWhileRecording)
{
    CaptureRecorder recorder;
    EXPECT_FALSE(recorder.syncTimer().isActive());
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    EXPECT_TRUE(recorder.syncTimer().isActive());
    EXPECT_EQ(recorder.syncTimer().interval(), 1000);
    recorder.end();
    EXPECT_FALSE(recorder.syncTimer().isActive());
}

} // namespace
