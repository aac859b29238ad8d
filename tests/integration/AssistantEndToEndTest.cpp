// The assistant as an engineer meets it: the simulated outdoor unit on a pty pinned to COM1,
// Start in the main window, and the operation tab filling with the unit's values through the
// real QSerialPort layer.
#include "KzsimRunner.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "link/QtSerialPort.h"
#include "live/SystemClock.h"
#include "settings/AppFolders.h"
#include "ui/FlexGrid.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kz;
using namespace kz::test;

class AssistantEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A compressor that has run its 15 minutes: the first good frame starts the test, and the
    // minute timer, shortened, takes the five samples from the live line.
    void systemTestRunsToItsConclusion_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<QString>("conclusion");
        QTest::addColumn<QString>("reasonFrame");
        const QString failed = QStringLiteral("Sth. abnormal, Trouble shooting showed.");
        QTest::newRow("cooling passes") << QStringList{"--mode", "cool"}
                                        << QStringLiteral("Tested, system is OK!") << QString();
        QTest::newRow("loose Td sensor") << QStringList{"--mode", "cool", "--fault", "td-sensor"}
                                         << failed << QStringLiteral("fraCoolReason_1");
        QTest::newRow("little refrigerant")
            << QStringList{"--mode", "cool", "--fault", "refrigerant-low"} << failed
            << QStringLiteral("fraCoolReason_2");
        QTest::newRow("unit B valve stuck") << QStringList{"--mode", "cool", "--fault", "indoor-B"}
                                            << failed << QStringLiteral("fraCoolReason_3");
        QTest::newRow("heating, loose Td sensor")
            << QStringList{"--mode", "heat", "--fault", "td-sensor"} << failed
            << QStringLiteral("fraHeatReason_1");
    }
    void systemTestRunsToItsConclusion()
    {
        QFETCH(QStringList, simulator);
        QFETCH(QString, conclusion);
        QFETCH(QString, reasonFrame);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess unit;
        // Whatever the outcome, the simulator does not outlive the test.
        const auto stopUnit = qScopeGuard([&unit] {
            unit.kill();
            unit.waitForFinished(5000);
        });
        const QString pty =
            startOnPty(unit, simulator + QStringList{"--fast", "--comp-time", "900"});
        QVERIFY2(!pty.isEmpty(), unit.readAllStandardError().constData());
        QVERIFY(pinFirstPort(home.path(), pty));

        const AppFolders folders = AppFolders::fromProgramFolder(home.path());
        ScriptedPrompts prompts;
        {
            // The session's clock runs a hundred times fast: five minutes of test in three
            // seconds, with the frames still fresh within its watchdog.
            QElapsedTimer fast;
            fast.start();
            MainWindow window(folders, new QtSerialPort(folders.programFolder), prompts);
            window.session().setClock([&fast] { return fast.elapsed() * 100; });
            window.findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
            QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
            auto* label = window.findChild<QLabel*>(QStringLiteral("lblOperationConlusion_0"));
            QTRY_VERIFY_WITH_TIMEOUT(!label->text().isEmpty(), 20000);
            QCOMPARE(label->text(), conclusion);
            QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblOperationConlusion_1"))->text(),
                     conclusion);

            auto* grid = window.findChild<FlexGrid*>(QStringLiteral("mshfReport"));
            const QColor expected = reasonFrame.isEmpty() ? QColor(0, 255, 0) : QColor(255, 0, 0);
            bool anyInColour = false;
            for (int row = 1; row <= 37; ++row) {
                if (grid->textMatrix(row, 8) != QStringLiteral("OFF"))
                    anyInColour = anyInColour || grid->cellBackColor(row, 8) == expected;
            }
            QVERIFY(anyInColour);
            QVERIFY(!grid->textMatrix(4, 7).isEmpty());

            auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            tabs->setCurrentIndex(2);
            tabs->setCurrentIndex(4);
            if (reasonFrame.isEmpty()) {
                QCOMPARE(tabs->currentIndex(), 2);
            } else {
                QCOMPARE(tabs->currentIndex(), 4);
                auto* frame = window.findChild<QWidget*>(reasonFrame);
                QVERIFY(frame);
                QVERIFY(frame->isVisibleTo(&window));
            }
            window.close();
        }
    }

    void startShowsTheSimulatedUnit()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess simulator;
        const QString pty = startOnPty(
            simulator, {"--fast", "--mode", "heat", "--units", "AB", "--comp-time", "600"});
        QVERIFY2(!pty.isEmpty(), simulator.readAllStandardError().constData());
        QVERIFY(pinFirstPort(home.path(), pty));

        const AppFolders folders = AppFolders::fromProgramFolder(home.path());
        ScriptedPrompts prompts;
        {
            MainWindow window(folders, new QtSerialPort(folders.programFolder), prompts);
            window.findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
            QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));

            const auto box = [&window](int index) {
                return window.findChild<QLineEdit*>(QStringLiteral("txtOutdoorDisp_%1").arg(index))
                    ->text();
            };
            QTRY_COMPARE_WITH_TIMEOUT(box(0), QStringLiteral("Heat"), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(box(7) != QStringLiteral("0"), 15000);
            QCOMPARE(window.tabPicture(1), QStringLiteral("yes"));
            window.showEngineeringMonitor();
            QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Text4_21"))->text(),
                     QStringLiteral("正确！"));
            // Pressures are derived once the compressor runs.
            QVERIFY(box(16).contains(QLatin1Char('.')));

            auto* grid = window.findChild<FlexGrid*>(QStringLiteral("mshfIndoorData"));
            QTRY_COMPARE_WITH_TIMEOUT(grid->textMatrix(1, 2), QStringLiteral("Heat"), 15000);
            QCOMPARE(grid->textMatrix(2, 2), QStringLiteral("Heat"));
            QCOMPARE(grid->textMatrix(3, 2), QStringLiteral("OFF"));
            QVERIFY(grid->textMatrix(1, 1) != QStringLiteral("0.0"));

            // The compressor clock was set by the last type-0 frame and counts on while bytes
            // arrive: this tick, and perhaps one of the clock's own, add a second each. The
            // simulator counts its time by the bytes it wrote, so only the lower end is fixed.
            const std::int32_t compTime = window.liveRecord().compStateTime;
            QVERIFY(compTime >= 600);
            window.Timer3_Timer();
            const QString clock =
                window.findChild<QLabel*>(QStringLiteral("lblSysTemClock_1"))->text();
            QVERIFY2(clock >= SystemClock::format(compTime) &&
                         clock <= SystemClock::format(compTime + 2),
                     qPrintable(clock));

            // The unit's line goes away while receiving: the port closes, the status bar says
            // why, the values stay. A unit on a new line pinned to COM1 is received after Start.
            const QString td = box(17);
            simulator.kill();
            QVERIFY(simulator.waitForFinished(5000));
            auto* status = window.findChild<QLabel*>(QStringLiteral("StatusBar1_1"));
            QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(QStringLiteral("connection lost")),
                                     10000);
            QVERIFY(!window.link().serialPort().isOpen());
            QCOMPARE(box(17), td);
            QCOMPARE(box(0), QStringLiteral("Heat"));

            const QString again = startOnPty(simulator, {"--fast", "--mode", "cool"});
            QVERIFY2(!again.isEmpty(), simulator.readAllStandardError().constData());
            QVERIFY(pinFirstPort(home.path(), again));
            window.findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
            QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
            QTRY_COMPARE_WITH_TIMEOUT(box(0), QStringLiteral("Cool"), 15000);
            window.close();
            QVERIFY(!window.link().serialPort().isOpen());
        }
        simulator.kill();
        simulator.waitForFinished(5000);
    }
};

QTEST_MAIN(AssistantEndToEndTest)
#include "AssistantEndToEndTest.moc"
