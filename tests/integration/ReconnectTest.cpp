// Unplugging and plugging in again on a real pty: COM1 is pinned to a link that each new
// simulator points at its own pty, as a device node comes back with its adapter. The window
// reopens the port by itself and shows the new unit's values.
#include "KzsimRunner.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "link/QtSerialPort.h"
#include "settings/AppFolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kz;
using namespace kz::test;

class ReconnectTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void linkFollowsTheSimulatorAndGoesWithIt()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString link = home.filePath(QStringLiteral("ttyKZ"));
        {
            QProcess unit;
            const QString pty = startOnPty(unit, {"--fast", "--link", link});
            QVERIFY2(!pty.isEmpty(), unit.readAllStandardError().constData());
            QCOMPARE(QFileInfo(link).symLinkTarget(), pty);
            unit.terminate();
            QVERIFY(unit.waitForFinished(5000));
        }
        QVERIFY(!QFileInfo(link).isSymLink());
        const KzsimRun wrong = runKzsim({"--link", link});
        QCOMPARE(wrong.exitCode, 2);
    }

    void unplugAndReplugReopensTheSamePort()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString link = home.filePath(QStringLiteral("ttyKZ"));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Initial")));
        QFile pins(home.filePath(QStringLiteral("Initial/Ports.ini")));
        QVERIFY(pins.open(QIODevice::WriteOnly));
        pins.write(QStringLiteral("1=%1\n").arg(link).toUtf8());
        pins.close();

        QProcess simulator;
        const auto stopSimulator = qScopeGuard([&simulator] {
            simulator.kill();
            simulator.waitForFinished(5000);
        });
        QVERIFY(!startOnPty(simulator, {"--fast", "--mode", "heat", "--link", link}).isEmpty());

        const AppFolders folders = AppFolders::fromProgramFolder(home.path());
        ScriptedPrompts prompts;
        MainWindow window(folders, new QtSerialPort(folders.programFolder), prompts);
        const auto box = [&window](int index) {
            return window.findChild<QLineEdit*>(QStringLiteral("txtOutdoorDisp_%1").arg(index))
                ->text();
        };
        auto* status = window.findChild<QLabel*>(QStringLiteral("StatusBar1_1"));
        QVERIFY(window.findChild<QAction*>(QStringLiteral("mnuReconnect"))->isChecked());
        window.findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(box(0), QStringLiteral("Heat"), 15000);

        const QStringList modes = {"Cool", "Heat", "Cool", "Heat", "Cool"};
        for (const QString& mode : modes) {
            simulator.kill();
            QVERIFY(simulator.waitForFinished(5000));
            QTRY_VERIFY_WITH_TIMEOUT(window.reconnectWatcher().isWatching(), 10000);
            QVERIFY(!window.link().serialPort().isOpen());

            QVERIFY(!startOnPty(simulator, {"--fast", "--mode", mode.toLower(), "--link", link})
                         .isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(window.link().serialPort().isOpen(), 2000);
            QCOMPARE(status->text(), QStringLiteral("COM1 (%1): reconnected").arg(link));
            QTRY_COMPARE_WITH_TIMEOUT(box(0), mode, 15000);
        }
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
        window.close();
        QVERIFY(!window.reconnectWatcher().isWatching());
    }
};

QTEST_MAIN(ReconnectTest)
#include "ReconnectTest.moc"
