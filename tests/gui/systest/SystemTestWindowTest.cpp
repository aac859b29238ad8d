// The timed system test as the main window shows it: the report grid, the two conclusion labels,
// the tab pictures, the trouble-shooting tab's click rule and the test menu's entries. Minutes
// are ticked by hand.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "app/MainWindow.h"
#include "report/ReportTools.h"
#include "settings/AppFolders.h"
#include "systest/TestQuantities.h"
#include "ui/FlexGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kz;
namespace Q = kz::TestQuantities;

namespace {

// The grid cells and conclusion labels are compared against these exact colour values.
const QColor green(0, 255, 0);
const QColor red(255, 0, 0);

} // namespace

// Each test function gets a new window on a fake port in a new temporary folder. Minutes pass only
// when a test calls tmr1Min_Timer itself.
class SystemTestWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    // Kept after it is passed to the window, so the tests can deliver frames and check whether the
    // port is open.
    FakeSerialPort* port = nullptr;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;

    // The warning names any control that is not found, so a renamed object shows up in the log
    // before the test fails on the null.
    template <typename T> T* child(const QString& name)
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }
    QLabel* label(const QString& name) { return child<QLabel>(name); }
    QString statusText() { return label(QStringLiteral("StatusBar1_1"))->text(); }
    QTabWidget* tabs() { return child<QTabWidget>(QStringLiteral("SSTab1")); }
    FlexGrid* grid() { return child<FlexGrid>(QStringLiteral("mshfReport")); }
    QAction* action(const char* name) { return child<QAction>(QString::fromLatin1(name)); }

    // A compressor that has run long enough; a good frame runs the start check.
    void startTest()
    {
        // Starting opens the fake port. The record is primed before the frame arrives so that the
        // start check passes, and the minute timer starts.
        action("Menu_Start")->trigger();
        QVERIFY(port->isOpen());
        LiveRecord& record = window->liveRecord();
        record.runFreq = 60;
        record.compStateTime = 900;
        port->deliver(test::frameBytes(3));
        QVERIFY(window->minuteTimer().isActive());
    }
    // Five minutes of a cooling run with one unit; `td` decides criterion a).
    void runFiveMinutes(std::int16_t td)
    {
        // The readings are written again before each tick, so all five minutes record the same
        // values. After the fifth tick the test is complete.
        for (int step = 1; step <= 5; ++step) {
            LiveRecord& record = window->liveRecord();
            record.outdoorMode = 1;
            // With Tc at 50 and the default margin of 5 in criterion a), a td of 60 passes (60 ≥
            // 55) and 54 fails (54 < 55).
            record.Td = td;
            record.Tc = 50;
            record.Tao = 30;
            record.unit(1).Pcode = 13;
            record.unit(1).Tai = 25;
            record.unit(1).Tm = 10;
            record.unit(1).Tc1 = 10;
            record.unit(1).Tc2 = 10;
            window->systemTest().tmr1Min_Timer();
        }
    }
    void checkConclusion(const QString& text, const QColor& colour)
    {
        // Both conclusion labels must show the same text in the same colour.
        for (const char* name : {"lblOperationConlusion_0", "lblOperationConlusion_1"}) {
            QLabel* conclusion = label(QString::fromLatin1(name));
            QCOMPARE(conclusion->text(), text);
            QCOMPARE(conclusion->palette().color(QPalette::WindowText), colour);
        }
    }
    // The grid shows the model's texts, every cell.
    void checkGridShowsTheModel()
    {
        // Compares every cell, so a grid that falls behind its model fails on the first stale
        // cell.
        const ReportGridModel& model = window->systemTest().grid();
        for (int r = 0; r < ReportGridModel::rowCount; ++r) {
            for (int c = 0; c < ReportGridModel::columnCount; ++c)
                QCOMPARE(grid()->textMatrix(r, c), model.text(r, c));
        }
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        port = new FakeSerialPort;
        window = std::make_unique<MainWindow>(AppFolders::fromProgramFolder(home->path()), port,
                                              prompts);
    }
    void cleanup()
    {
        // The window is destroyed before the folder it writes into.
        window.reset();
        home.reset();
    }

    void gridIsLaidOutAtSetUp()
    {
        // Row 0 holds the headers. Column 2 takes the first minute's values and column 3 the
        // second; column 7 holds the final value and column 8 the verdict.
        QCOMPARE(grid()->rows(), 38);
        QCOMPARE(grid()->cols(), 9);
        QCOMPARE(grid()->textMatrix(0, 2), QStringLiteral("1 Times    "));
        QCOMPARE(grid()->textMatrix(13, 0), QStringLiteral("Indoor A"));
        QCOMPARE(grid()->textMatrix(37, 1), QStringLiteral("PMV"));
        QCOMPARE(grid()->textMatrix(1, 2), QString());
        QCOMPARE(label(QStringLiteral("lblOutdoorDisp_50"))->text(),
                 QStringLiteral("After 20 minutes,system test information could be reported."));
        QCOMPARE(label(QStringLiteral("lblOutdoorDisp_51"))->text(),
                 QStringLiteral("If everything is OK,then show \"OK\";otherwise show \"NO\" and "
                                "the solution be showed at the same time."));
        // Before any test, both the report tab and the trouble-shooting tab show the error
        // picture.
        QCOMPARE(window->tabPicture(2), QStringLiteral("error"));
        QCOMPARE(window->tabPicture(4), QStringLiteral("error"));
    }

    void passedTestShowsGreenAndKeepsTroubleShootingClosed()
    {
        startTest();
        runFiveMinutes(60);
        // The fifth tick ends the test, so the minute timer has stopped.
        QVERIFY(!window->minuteTimer().isActive());
        checkGridShowsTheModel();
        QCOMPARE(grid()->textMatrix(Q::Td, 7), QStringLiteral("60.0"));
        // A passed test colours the verdict cell of every outdoor row green.
        for (int row = 1; row <= Q::outdoorCount; ++row)
            QCOMPARE(grid()->cellBackColor(row, 8), green);
        // Unit 2 was given no readings, and its row reads OFF.
        QCOMPARE(grid()->textMatrix(Q::indoorColumn(2, 0), 8), QStringLiteral("OFF"));
        checkConclusion(QStringLiteral("Tested, system is OK!"), green);
        QCOMPARE(window->tabPicture(2), QStringLiteral("yes"));
        QCOMPARE(window->tabPicture(4), QStringLiteral("error"));
        QCOMPARE(statusText(), QStringLiteral("Test running finished"));

        tabs()->setCurrentIndex(2);
        // After a pass, the tab widget refuses a switch to tab 4 and stays on 2.
        tabs()->setCurrentIndex(4);
        QCOMPARE(tabs()->currentIndex(), 2);
    }

    // Quitting asks first while a test runs and after one whose result was not saved; No keeps
    // the window, and a saved result quits without a word.
    void quitAsksBeforeLosingATest()
    {
        window->show();
        // Closing with no test run asks nothing.
        QVERIFY(window->close());
        QVERIFY(prompts.questions.isEmpty());
        window->show();
        startTest();
        prompts.confirmAnswers = {false};
        // The first question comes while the test runs. "No" keeps the window visible and the port
        // open.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(port->isOpen());
        runFiveMinutes(60);
        prompts.confirmAnswers = {false};
        // The second question comes after the finished, unsaved test.
        QVERIFY(!window->close());
        QCOMPARE(prompts.questions.size(), 2);
        prompts.saveAnswers = {home->filePath(QStringLiteral("report.xlsx"))};
        tabs()->setCurrentIndex(2);
        // Saving through the report tab's Save tool records the result as saved, so the close
        // after it asks no third question.
        QTest::mouseClick(child<QWidget>(QStringLiteral("imgTools_%1").arg(ReportTools::saveTool)),
                          Qt::LeftButton);
        QVERIFY(window->close());
        QCOMPARE(prompts.questions.size(), 2);
    }

    void failedTestOpensTroubleShooting()
    {
        startTest();
        runFiveMinutes(54);
        checkConclusion(QStringLiteral("Sth. abnormal, Trouble shooting showed."), red);
        QCOMPARE(grid()->cellBackColor(Q::Td, 7), red);
        QCOMPARE(grid()->cellBackColor(Q::Td, 8), red);
        QCOMPARE(grid()->textMatrix(Q::Td, 8), QStringLiteral("NO"));
        QCOMPARE(window->tabPicture(4), QStringLiteral("yes"));

        // The mode is changed to 2 before tab 4 opens. The frames checked below must still be the
        // cooling ones that were judged.
        tabs()->setCurrentIndex(1);
        window->liveRecord().outdoorMode = 2; // the unit has changed mode since
        tabs()->setCurrentIndex(4);
        QCOMPARE(tabs()->currentIndex(), 4);
        // The container of the criteria that were judged, whatever the mode now.
        for (const char* name : {"fraCool", "fraCoolReason_1"}) {
            auto* frame = child<QWidget>(QString::fromLatin1(name));
            QVERIFY(frame);
            QVERIFY(frame->isVisibleTo(window.get()));
        }
    }

    void retestClearsTheResultAndStopsTheMinutes()
    {
        startTest();
        runFiveMinutes(54);
        action("Menu_Retest")->trigger();
        // The colour passed is label 0's own, so the check only requires both labels to share one
        // colour and show empty text.
        checkConclusion(QString(), label(QStringLiteral("lblOperationConlusion_0"))
                                       ->palette()
                                       .color(QPalette::WindowText));
        QCOMPARE(label(QStringLiteral("lblOperationConlusion_1"))->text(), QString());
        QCOMPARE(statusText(), QStringLiteral("Running retest"));
        QCOMPARE(window->tabPicture(2), QStringLiteral("error"));
        QCOMPARE(window->tabPicture(4), QStringLiteral("error"));
        QCOMPARE(grid()->textMatrix(Q::Td, 7), QString());
        // After the retest, the Td verdict cell has either no colour or a colour other than red.
        QVERIFY(!grid()->cellBackColor(Q::Td, 8).isValid() ||
                grid()->cellBackColor(Q::Td, 8) != red);
        // With the result cleared, the switch to tab 4 is refused again and the current tab stays
        // 0.
        tabs()->setCurrentIndex(0);
        tabs()->setCurrentIndex(4);
        QCOMPARE(tabs()->currentIndex(), 0);

        // Mid-test: the minute rhythm stops with the discarded test.
        port->deliver(test::frameBytes(3));
        QVERIFY(window->minuteTimer().isActive());
        window->systemTest().tmr1Min_Timer();
        action("Menu_Retest")->trigger();
        QVERIFY(!window->minuteTimer().isActive());
        QCOMPARE(window->systemTest().testStep(), 0);
    }

    // The test is kept through a pause; its minute holds until fresh frames come (the session's
    // own tests follow the clock).
    void pauseClosesThePortAndKeepsTheTest()
    {
        startTest();
        window->systemTest().tmr1Min_Timer();
        // Pausing closes the port but keeps the minute timer running and the step at 1.
        action("Menu_Pause")->trigger();
        QVERIFY(!port->isOpen());
        QCOMPARE(window->tabPicture(1), QStringLiteral("error"));
        QCOMPARE(statusText(), QStringLiteral("Test running paused"));
        QVERIFY(window->minuteTimer().isActive());
        QCOMPARE(window->systemTest().testStep(), 1);

        action("Menu_Pause")->trigger(); // already closed: only picture and text
        QCOMPARE(statusText(), QStringLiteral("Test running paused"));
    }

    void demoKeyTogglesDemoModeAndTheDisplayShowsItsValues()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAction* demo = action("mnuDemoMode");
        // The demo entry stays hidden in the menu; F7 switches demo mode on and checks the entry.
        QVERIFY(!demo->isVisible());
        QTest::keyClick(window.get(), Qt::Key_F7);
        QVERIFY(window->systemTest().demoMode());
        QVERIFY(demo->isChecked());
        // The expected status text includes its trailing space and is compared exactly.
        QCOMPARE(statusText(), QStringLiteral("Demo mode running "));

        startTest();
        window->systemTest().tmr1Min_Timer();
        // In demo mode, the display field and the grid's first-minute Td cell both show 91.
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtOutdoorDisp_17"))->text(),
                 QStringLiteral("91"));
        QCOMPARE(grid()->textMatrix(Q::Td, 2), QStringLiteral("91"));

        QTest::keyClick(window.get(), Qt::Key_F7);
        QVERIFY(!demo->isChecked());
        QCOMPARE(statusText(), QStringLiteral("Demo mode canceled"));
    }

    void languageChangeRelabelsTheGridMidTest()
    {
        startTest();
        window->systemTest().tmr1Min_Timer();
        QVERIFY(!grid()->textMatrix(Q::Td, 2).isEmpty());

        // Writes keys 0 to 17, each with the value R and its own number, so every relabelled cell
        // shows which key it came from.
        QByteArray entries;
        for (int i = 0; i <= 17; ++i)
            entries += QByteArray::number(i) + "=R" + QByteArray::number(i) + "\r\n";
        const QString file = home->filePath(QStringLiteral("Language_Test.ini"));
        QVERIFY(
            test::writeFile(file, "[GENERAL]\r\nSignature=KZENTA_Installation_Assistant\r\nAuthor="
                                  "OskelAir Service Tools\r\n[TAB_TestReport]\r\n" +
                                      entries));
        // Loading the language file relabels the grid. Key 3 lands in cell (0,0), key 17 in (0,8)
        // and key 6 in (20,0).
        window->myLineInputTextFile(file);
        QCOMPARE(grid()->textMatrix(0, 0), QStringLiteral("R3"));
        QCOMPARE(grid()->textMatrix(0, 8), QStringLiteral("R17"));
        QCOMPARE(grid()->textMatrix(20, 0), QStringLiteral("R6"));
        // Only the labels change: the step already measured stays in the grid.
        QVERIFY(!grid()->textMatrix(Q::Td, 2).isEmpty());
        // The next tick still fills column 3, so the loaded labels do not disturb the running
        // test.
        window->systemTest().tmr1Min_Timer();
        QVERIFY(!grid()->textMatrix(Q::Td, 3).isEmpty());
    }
};

QTEST_MAIN(SystemTestWindowTest)
#include "SystemTestWindowTest.moc"
