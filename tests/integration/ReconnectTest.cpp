// Unplugging and plugging in again on a real pty: COM1 is pinned to a link that each new
// simulator points at its own pty, as a device node comes back with its adapter. The window
// reopens the port by itself, ten times in a row, reads the new unit from its first byte and shows
// its values; once it shows the new unit it never goes back to the one before.
#include "KzsimRunner.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "link/QtSerialPort.h"
#include "live/LiveFeed.h"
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
#include <QTimer>
#include <QtTest>

#include <algorithm>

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
        QVERIFY(pinFirstPort(home.path(), link));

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

        // Each round's frames as the feed checks them, and whether the operation tab went back
        // to the unit before once it had shown the new one.
        QList<QPair<int, bool>> checked;
        connect(&window.liveFeed(), &LiveFeed::checksumChecked, this,
                [&checked](int type, bool good) {
                    checked.append({type, good});
                });
        QString mode = QStringLiteral("Heat");
        bool newUnitShown = false;
        bool unitBeforeShownAgain = false;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            newUnitShown = newUnitShown || box(0) == mode;
            unitBeforeShownAgain = unitBeforeShownAgain || (newUnitShown && box(0) != mode);
        });
        sampler.start(5);

        for (int round = 0; round < 10; ++round) {
            simulator.kill();
            QVERIFY(simulator.waitForFinished(5000));
            QTRY_VERIFY_WITH_TIMEOUT(window.reconnectWatcher().isWatching(), 10000);
            QVERIFY(!window.link().serialPort().isOpen());
            mode = round % 2 == 0 ? QStringLiteral("Cool") : QStringLiteral("Heat");
            newUnitShown = false;
            checked.clear();

            QVERIFY(!startOnPty(simulator, {"--fast", "--mode", mode.toLower(), "--link", link})
                         .isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(window.link().serialPort().isOpen(), 2000);
            QCOMPARE(status->text(), QStringLiteral("COM1 (%1): reconnected").arg(link));
            QTRY_COMPARE_WITH_TIMEOUT(box(0), mode, 15000);
            // The new unit's stream is read from its first byte: its first frame, of type 0,
            // passes its checksum, and so does every frame after it.
            QVERIFY(!checked.isEmpty());
            QCOMPARE(checked.first(), qMakePair(0, true));
            QVERIFY(std::all_of(checked.begin(), checked.end(),
                                [](const QPair<int, bool>& frame) { return frame.second; }));
            QVERIFY2(!unitBeforeShownAgain, qPrintable(QStringLiteral("round %1").arg(round)));
        }
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
        window.close();
        QVERIFY(!window.reconnectWatcher().isWatching());
    }
};

QTEST_MAIN(ReconnectTest)
#include "ReconnectTest.moc"
