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
    QStringList failed;
    QObject::connect(&recorder, &CaptureRecorder::failed,
                     [&failed](const QString& text) { failed << text; });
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
    QStringList failed;
    QObject::connect(&recorder, &CaptureRecorder::failed,
                     [&failed](const QString& text) { failed << text; });
    ASSERT_TRUE(recorder.begin(folder(), startedAt));
    recorder.appendAt(QByteArray(100, 'a'), 0);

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
    EXPECT_EQ(failed.count(), 1);
    recorder.appendAt("after", 900);
    recorder.syncToDisk();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(contents(recorder.capturePath()).startsWith(QByteArray(100, 'a')));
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
