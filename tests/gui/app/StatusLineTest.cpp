// The status bar in the main window: a message replaced a moment later stays in the message log,
// an error that stopped the recording stays in view until clicked away, and a field says that
// the session is being recorded.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"
#include "ui/ClickableLabel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kz;

// Each test builds a main window over a fresh temporary program folder, with recording of sessions
// switched on so that Start makes a capture.
class StatusLineTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    ScriptedPrompts prompts;
    // Handed to the window in init, and kept here to feed frames into it.
    FakeSerialPort* port = nullptr;
    std::unique_ptr<MainWindow> window;

    // Warns with the missing name, so a null dereference that follows points to the control.
    template <typename T = QWidget> T* child(const QString& name)
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    void use(const char* action) { child<QAction>(QString::fromLatin1(action))->trigger(); }
    QLabel* panel(const char* name) { return child<QLabel>(QString::fromLatin1(name)); }
    // Opens the log through its menu entry before reading, so each call sees the log as it is now.
    QString logText()
    {
        use("mnuMessageLog");
        return child<QPlainTextEdit>(QStringLiteral("txtMessageLog"))->toPlainText();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Stored before the window is built, so the window starts with recording on.
        SettingsFiles::storeRecordSessions(true);
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        port = new FakeSerialPort;
        window = std::make_unique<MainWindow>(AppFolders::fromProgramFolder(home->path()), port,
                                              prompts);
    }
    void cleanup()
    {
        window.reset();
        home.reset();
    }

    // Start's message is replaced in the status panel by the port choice, but both stay in the
    // log, each line indented by two blanks.
    void replacedMessageStaysInTheLog()
    {
        use("Menu_Start");
        use("mnuComPortSel_5");
        QCOMPARE(panel("StatusBar1_1")->text(), QStringLiteral("CommPort Selection: COM5"));
        const QString log = logText();
        QVERIFY2(log.contains(QStringLiteral("  Test running start\n")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("  CommPort Selection: COM5")));
        // The open log follows what comes next.
        use("mnuComPortSel_6");
        // A log that is already open still gains the COM6 line at its end.
        QVERIFY(logText().endsWith(QStringLiteral("  CommPort Selection: COM6")));
    }

    // A file where the recordings folder should be: the recording cannot start.
    void recordingErrorStaysUntilClickedAway()
    {
        // chopped(1) drops the folder path's trailing separator, so a plain file takes the
        // recordings folder's name.
        QFile blocker(window->folders().recordingsFolder().chopped(1));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        use("Menu_Start");
        QLabel* error = panel("StatusBar1_error");
        QVERIFY(error->isVisibleTo(window.get()));
        QVERIFY2(error->text().startsWith(QStringLiteral("Recording stopped")),
                 qPrintable(error->text()));
        // A later message does not clear the error panel.
        use("mnuComPortSel_5");
        QVERIFY(error->isVisibleTo(window.get()));
        QVERIFY(logText().contains(QStringLiteral("  Error: Recording stopped")));
        // Emitting clicked directly is enough to dismiss the panel.
        emit qobject_cast<ClickableLabel*>(error)->clicked();
        QVERIFY(!error->isVisibleTo(window.get()));
    }

    // tmrHealth_Timer is called by hand, so the field updates without waiting for the timer. The
    // field is hidden before Start and shown after Start and one frame, naming the single .kzcap
    // capture in its tooltip, and Pause hides it again.
    void recordingFieldNamesTheCapture()
    {
        QLabel* recording = panel("StatusBar1_recording");
        window->tmrHealth_Timer();
        QVERIFY(!recording->isVisibleTo(window.get()));
        use("Menu_Start");
        port->deliver(test::frameBytes(0));
        window->tmrHealth_Timer();
        QVERIFY(recording->isVisibleTo(window.get()));
        const QStringList captures = QDir(window->folders().recordingsFolder())
                                         .entryList({QStringLiteral("*.kzcap")}, QDir::Files);
        QCOMPARE(captures.size(), 1);
        QCOMPARE(recording->toolTip(), captures.first());
        use("Menu_Pause");
        window->tmrHealth_Timer();
        QVERIFY(!recording->isVisibleTo(window.get()));
    }
};

QTEST_MAIN(StatusLineTest)
#include "StatusLineTest.moc"
