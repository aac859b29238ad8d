// The connection's health in the status bar, the dimming of old values and the reopening of a
// device that went away and came back, in the main window with a fake port.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "history/HealthIndicator.h"
#include "live/OperationTab.h"
#include "settings/AppFolders.h"
#include "settings/SettingsFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kz;

// All tests share one temporary program folder. Cleanup removes the recordings and puts the
// reconnect setting and the prompt list back, since the setting is stored beyond the window's
// life.
class ConnectionHealthWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home;
    ScriptedPrompts prompts;
    // Replaced with each load(); the window receives it, and the test drives unplug, replug and
    // frames through it.
    FakeSerialPort* port = nullptr;
    std::unique_ptr<MainWindow> window;

    // Each call makes a new window with a new port and drops the previous window;
    // settingIsRemembered loads three times to see the setting read back. The engineering monitor
    // is shown so that its Start_Cmd and Pause_Cmd buttons can be used.
    void load()
    {
        port = new FakeSerialPort;
        window =
            std::make_unique<MainWindow>(AppFolders::fromProgramFolder(home.path()), port, prompts);
        window->showEngineeringMonitor();
    }
    template <typename T> T* child(const QString& name) { return window->findChild<T*>(name); }
    QAction* action(const char* name) { return child<QAction>(QString::fromLatin1(name)); }
    // What the engineer uses: a menu entry, or a button of the engineering monitor.
    void use(const QString& control)
    {
        // Buttons are tried first, then actions; a name that is neither gives null.
        if (auto* button = child<QAbstractButton>(control))
            button->click();
        else
            child<QAction>(control)->trigger();
    }
    QString statusText() { return child<QLabel>(QStringLiteral("StatusBar1_1"))->text(); }
    HealthIndicator* indicator()
    {
        return child<HealthIndicator>(QStringLiteral("lblConnectionHealth"));
    }
    OperationTab* operationTab() { return window->findChild<OperationTab*>(); }
    // Reads the text of the txtOutdoorDisp box with the given index.
    QString box(int index)
    {
        return child<QLineEdit>(QStringLiteral("txtOutdoorDisp_%1").arg(index))->text();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(home.isValid());
    }
    void cleanup()
    {
        window.reset();
        // The recordings are removed so the next test counts capture files from zero.
        QDir(home.filePath(QStringLiteral("Recordings"))).removeRecursively();
        SettingsFiles::storeReconnectAutomatically(true);
        prompts.messages.clear();
    }

    void unplugAndReplug_data()
    {
        // Names the control the engineer uses while the device is away, empty for none; only
        // leaving it alone lets the watcher reopen the port.
        QTest::addColumn<QString>("engineer");
        QTest::addColumn<bool>("reopens");
        QTest::newRow("leaves it be") << QString() << true;
        QTest::newRow("pauses") << QStringLiteral("Menu_Pause") << false;
        QTest::newRow("starts again by hand") << QStringLiteral("Menu_Start") << false;
        QTest::newRow("pauses on the monitor") << QStringLiteral("Pause_Cmd") << false;
        QTest::newRow("starts on the monitor") << QStringLiteral("Start_Cmd") << false;
        QTest::newRow("turns the setting off") << QStringLiteral("mnuReconnect") << false;
    }
    void unplugAndReplug()
    {
        QFETCH(QString, engineer);
        QFETCH(bool, reopens);
        load();
        QVERIFY(action("mnuReconnect")->isChecked());
        action("Menu_Start")->trigger();
        // The value frame followed by frame 0 makes box 17 read 75.
        port->deliver(test::frameBytes(1, {{36, 64 + 75}}));
        port->deliver(test::frameBytes(0));
        QCOMPARE(box(17), QStringLiteral("75"));

        // Unplugging starts the watcher, and the status asks to wait; a poll while the device is
        // still away leaves the port closed.
        port->unplug();
        QVERIFY(window->reconnectWatcher().isWatching());
        QVERIFY(statusText().contains(QStringLiteral("Waiting for it to come back")));
        window->reconnectWatcher().poll(); // not back yet
        QVERIFY(!port->isOpen());
        if (!engineer.isEmpty())
            use(engineer);
        // Whatever the engineer's control did to the port is kept, so the no-reopen rows can check
        // that replugging changes nothing.
        const bool openAfterAction = port->isOpen();
        port->replug();

        if (reopens) {
            // The watcher reopens the port within two seconds of the replug, with no call by the
            // test.
            QTRY_VERIFY_WITH_TIMEOUT(port->isOpen(), 2000);
            QCOMPARE(statusText(), QStringLiteral("COM1 (fake): reconnected"));
            QVERIFY(!window->reconnectWatcher().isWatching());
            port->deliver(test::frameBytes(1, {{36, 64 + 90}}));
            port->deliver(test::frameBytes(0));
            QCOMPARE(box(17), QStringLiteral("90"));
            // One capture holds the line before and after the device was away.
            const QStringList captures =
                QDir(home.filePath(QStringLiteral("Recordings")))
                    .entryList({QStringLiteral("*.kzcap")}, QDir::Files, QDir::Name);
            QCOMPARE(captures.size(), 1);
            QFile capture(home.filePath(QStringLiteral("Recordings/") + captures.front()));
            QVERIFY(capture.open(QIODevice::ReadOnly));
            const QByteArray expected = test::frameBytes(1, {{36, 64 + 75}}) + test::frameBytes(0) +
                                        test::frameBytes(1, {{36, 64 + 90}}) + test::frameBytes(0);
            // The size is polled until all four frames are in the file before the bytes are
            // compared.
            QTRY_COMPARE(capture.size(), qint64(expected.size()));
            QCOMPARE(capture.readAll(), expected);
        } else {
            // Any of these controls stops the watcher, so a further poll leaves the port as the
            // control left it, and no reconnect message appears.
            QVERIFY(!window->reconnectWatcher().isWatching());
            window->reconnectWatcher().poll();
            QCOMPARE(port->isOpen(), openAfterAction);
            QVERIFY(!statusText().contains(QStringLiteral("reconnected")));
        }
        // No row raises a prompt.
        QVERIFY(prompts.messages.isEmpty());
    }

    // The setting outlives the window, and a window with it off leaves a lost device alone.
    void settingIsRemembered()
    {
        load();
        // Turned off here, then read back in a new window.
        action("mnuReconnect")->trigger();
        QVERIFY(!action("mnuReconnect")->isChecked());
        load();
        QVERIFY(!action("mnuReconnect")->isChecked());
        action("Menu_Start")->trigger();
        // With the setting off, unplugging starts no watcher, and the status asks to press Start.
        port->unplug();
        QVERIFY(!window->reconnectWatcher().isWatching());
        QVERIFY(statusText().contains(QStringLiteral("press Start")));
        // Turned back on and seen again in a new window, so the stored setting ends as it started.
        action("mnuReconnect")->trigger();
        load();
        QVERIFY(action("mnuReconnect")->isChecked());
    }

    void pauseShowsThePortClosed_data()
    {
        QTest::addColumn<QString>("pause");
        QTest::newRow("menu") << QStringLiteral("Menu_Pause");
        QTest::newRow("monitor") << QStringLiteral("Pause_Cmd");
    }
    // Pausing by menu or by monitor button closes the port; after the next health tick the
    // indicator turns off and says the port is closed.
    void pauseShowsThePortClosed()
    {
        QFETCH(QString, pause);
        load();
        action("Menu_Start")->trigger();
        port->deliver(test::frameBytes(1, {{36, 64 + 75}}));
        window->tmrHealth_Timer();
        QCOMPARE(indicator()->state(), ConnectionHealth::State::green);
        use(pause);
        QVERIFY(!port->isOpen());
        window->tmrHealth_Timer();
        QCOMPARE(indicator()->state(), ConnectionHealth::State::off);
        QVERIFY2(indicator()->text().contains(QStringLiteral("closed")),
                 qPrintable(indicator()->text()));
    }

    // The indicator starts off. After Start, two frames and a tick it is green, names the port,
    // counts both frames as good per minute and names layout A.
    void indicatorAndDimming()
    {
        load();
        QVERIFY(indicator());
        QCOMPARE(indicator()->state(), ConnectionHealth::State::off);
        action("Menu_Start")->trigger();
        port->deliver(test::frameBytes(1, {{36, 64 + 75}}));
        port->deliver(test::frameBytes(0));
        window->tmrHealth_Timer();
        QCOMPARE(indicator()->state(), ConnectionHealth::State::green);
        const QString text = indicator()->text();
        QVERIFY2(text.startsWith(QStringLiteral("COM1 (fake) |")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("2 good, 0 bad /min")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("layout A")), qPrintable(text));

        auto* boxWidget = child<QLineEdit>(QStringLiteral("txtOutdoorDisp_17"));
        // The colour is taken while the value is fresh, to compare with after dimming.
        const QColor fresh = boxWidget->palette().color(QPalette::Text);
        // The window's own once-a-second tick notices the silence.
        QTRY_VERIFY_WITH_TIMEOUT(operationTab()->valuesDimmed(), 3000);
        // After up to three seconds without frames the values are dimmed and the indicator is red,
        // but box 17 keeps 75.
        QCOMPARE(indicator()->state(), ConnectionHealth::State::red);
        QVERIFY(boxWidget->palette().color(QPalette::Text) != fresh);
        QCOMPARE(box(17), QStringLiteral("75"));

        // One new frame undims at once, with no tick, and restores the original colour.
        port->deliver(test::frameBytes(0));
        QVERIFY(!operationTab()->valuesDimmed());
        QCOMPARE(boxWidget->palette().color(QPalette::Text), fresh);
    }
};

// Creates the application and runs the private slots, with cleanup after each test.
QTEST_MAIN(ConnectionHealthWindowTest)
#include "ConnectionHealthWindowTest.moc"
