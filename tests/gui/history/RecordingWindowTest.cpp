// Recording and replay as the system test menu offers them: what a Start records, the setting
// that turns it off, and a capture replayed through the feed with the minute timer scaled.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "history/CaptureFile.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kz;

// Each test gets a fresh temporary program folder and a fresh main window. The recording setting
// is stored outside that folder, so init switches it on before the window is built and cleanup
// switches it back on afterwards. Without that, the "off" row would leave recording off for
// whichever test runs next.
class RecordingWindowTest : public QObject {
    Q_OBJECT

private:
    // The folder the window takes as its program folder. Its recordings land inside it, and it is
    // removed in cleanup after the window is destroyed.
    std::unique_ptr<QTemporaryDir> home;
    // The test never deletes this. Each call to makeWindow replaces it with a new fake port handed
    // to the new window.
    FakeSerialPort* port = nullptr;
    // Tests queue answers to open dialogs here before triggering a menu item. Afterwards they read
    // back the dialogs and messages it saw.
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;

    // Returns null when no action carries that object name.
    QAction* action(const char* name)
    {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString statusText()
    {
        return window->findChild<QLabel*>(QStringLiteral("StatusBar1_1"))->text();
    }
    QStringList recordings()
    {
        // Lists only files, sorted by name, so each capture sits next to its times file.
        return QDir(window->folders().recordingsFolder()).entryList(QDir::Files, QDir::Name);
    }
    // A second call, after the old window is reset, stands for the next run of the program with
    // the same folder and stored settings.
    void makeWindow()
    {
        port = new FakeSerialPort;
        window = std::make_unique<MainWindow>(AppFolders::fromProgramFolder(home->path()), port,
                                              prompts);
    }
    // Three frames a second apart, with their times file.
    QString writeCapture(int frames)
    {
        // The name short.kzcap is what the replay field, the title and the finish message are
        // checked against.
        const QString path = home->filePath(QStringLiteral("short.kzcap"));
        QFile capture(path);
        QFile times(CaptureFile::timesPath(path));
        // If either file cannot be opened, an empty path is returned and that empty path becomes
        // the open-dialog answer.
        if (!capture.open(QIODevice::WriteOnly) || !times.open(QIODevice::WriteOnly))
            return {};
        times.write(QByteArray(CaptureFile::timesHeader) + '\n');
        for (int n = 0; n < frames; ++n) {
            // Each mark takes the capture's byte offset before its frame is written, with time
            // n·1000 ms. For 3 frames of L bytes that gives offsets 0, L and 2L at 0, 1000 and
            // 2000 ms.
            times.write(CaptureFile::markLine({capture.size(), n * 1000}));
            capture.write(test::frameBytes(3));
        }
        return path;
    }

private slots:
    // Test mode points QStandardPaths at test locations, so settings written by the tests stay out
    // of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        SettingsFiles::storeRecordSessions(true);
        prompts = ScriptedPrompts{};
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        makeWindow();
    }
    void cleanup()
    {
        window.reset();
        home.reset();
        SettingsFiles::storeRecordSessions(true);
    }

    void eachStartRecordsUnlessTurnedOff_data()
    {
        QTest::addColumn<bool>("record");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void eachStartRecordsUnlessTurnedOff()
    {
        QFETCH(bool, record);
        QAction* item = action("mnuRecordSessions");
        QVERIFY(item && item->isCheckable());
        QVERIFY(item->isChecked());
        // Triggering the checked item unchecks it, which turns recording off before any Start.
        if (!record)
            item->trigger();
        const QByteArray bytes = test::frameBytes(3);
        // Each session delivers one frame in two pieces, 4 bytes and then the rest. Each capture
        // must still hold the whole frame, as checked below.
        for (int session = 0; session < 2; ++session) {
            action("Menu_Start")->trigger();
            port->deliver(bytes.left(4));
            port->deliver(bytes.mid(4));
            action("Menu_Pause")->trigger();
        }
        if (!record) {
            QVERIFY(recordings().isEmpty());
            // The choice is remembered for the next run.
            window.reset();
            makeWindow();
            QVERIFY(!action("mnuRecordSessions")->isChecked());
            return;
        }
        // Two starts in the same second: two captures and their times files, none overwritten.
        QCOMPARE(recordings().size(), 4);
        for (const QString& name : recordings()) {
            if (!name.endsWith(QStringLiteral(".kzcap")))
                continue;
            QFile file(QDir(window->folders().recordingsFolder()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
    }

    // The replay takes the port's place and says so where no other message can take its place:
    // a field of the status bar and the title. Pause holds it and lets it go on; Esc ends it.
    void replayAtSixtyRunsThroughTheFeedWithThePortClosed()
    {
        const int frames = 3;
        prompts.openAnswers << writeCapture(frames);
        QSignalSpy decoded(&window->session(), &Session::decoded);
        action("Menu_Start")->trigger();
        QVERIFY(port->isOpen());

        // The speed is chosen before the replay starts. Stop stays disabled while nothing is
        // replaying.
        action("mnuReplaySpeed_60")->trigger();
        QVERIFY(!action("mnuStopReplay")->isEnabled());
        action("mnuReplayRecording")->trigger();
        QCOMPARE(prompts.openDialogs.size(), 1);
        // Starting the replay closes the live port opened by the Start just before.
        QVERIFY(!port->isOpen());
        auto* field = window->findChild<QLabel*>(QStringLiteral("StatusBar1_replay"));
        QVERIFY(field->isVisibleTo(window.get()));
        QVERIFY2(field->text().startsWith(QStringLiteral("Replay: short.kzcap")),
                 qPrintable(field->text()));
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Replay: short.kzcap")));
        QVERIFY(action("mnuStopReplay")->isEnabled());

        action("Menu_Pause")->trigger();
        QVERIFY(window->captureReplay().isPaused());
        QVERIFY(field->text().contains(QStringLiteral("paused")));
        action("Menu_Pause")->trigger();
        QVERIFY(!window->captureReplay().isPaused());

        // Two seconds of capture take about 33 ms at 60 times.
        QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), frames, 5000);
        QTRY_VERIFY(window->captureReplay().isFinished());
        QCOMPARE(statusText(), QStringLiteral("Replay of short.kzcap finished"));
        QVERIFY(field->text().contains(QStringLiteral("finished")));

        QCOMPARE(action("mnuStopReplay")->shortcut(), QKeySequence(Qt::Key_Escape));
        action("mnuStopReplay")->trigger();
        // Stopping leaves the port closed. Only the next Start opens it again.
        QVERIFY(!window->session().replaying());
        QVERIFY(!field->isVisibleTo(window.get()));
        QVERIFY(!window->windowTitle().startsWith(QStringLiteral("Replay")));
        QVERIFY(!port->isOpen());
        action("Menu_Start")->trigger();
        QVERIFY(port->isOpen());
    }

    void anUnreadableCaptureIsRefusedAndNothingReplays()
    {
        // This path lies inside the temporary folder, but nothing is ever written there.
        prompts.openAnswers << home->filePath(QStringLiteral("missing.kzcap"));
        action("mnuReplayRecording")->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.front().error);
        QVERIFY(!window->captureReplay().isActive());
        action("Menu_Start")->trigger();
        QVERIFY(port->isOpen());
    }
};

QTEST_MAIN(RecordingWindowTest)
#include "RecordingWindowTest.moc"
