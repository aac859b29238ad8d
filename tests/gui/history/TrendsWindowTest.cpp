// The Trends window inside the main window, driven through its object names: opened from the
// menu or Ctrl+T, its plots filled by frames that came through the link, the system test's marks,
// the span selector and the picture saved through scripted prompts.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "history/TrendsWindow.h"
#include "settings/AppFolders.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <memory>
#include <optional>

using namespace kz;

Q_DECLARE_METATYPE(std::optional<QString>)

class TrendsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home;
    FakeSerialPort* port = nullptr;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> window;

    TrendsWindow* built() { return window->findChild<TrendsWindow*>(QStringLiteral("frmTrends")); }
    // The window is made the first time it is asked for; the tests open it as the menu does.
    TrendsWindow* trends()
    {
        if (!built()) {
            window->findChild<QAction*>(QStringLiteral("mnuTrends"))->trigger();
            built()->hide();
        }
        return built();
    }
    // A chart's series are items of its scene, not children of the window.
    QList<QLineSeries*> allSeries()
    {
        QList<QLineSeries*> found;
        for (QChartView* view : trends()->findChildren<QChartView*>()) {
            for (QAbstractSeries* s : view->chart()->series())
                found.append(qobject_cast<QLineSeries*>(s));
        }
        return found;
    }
    QLineSeries* series(const QString& name)
    {
        for (QLineSeries* s : allSeries()) {
            if (s && s->objectName() == name)
                return s;
        }
        qWarning() << "no series" << name;
        return nullptr;
    }
    QValueAxis* timeAxis(const QString& chart)
    {
        auto* view = trends()->findChild<QChartView*>(chart);
        return qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    }
    int visibleMarks(const QString& chart)
    {
        int shown = 0;
        for (QLineSeries* line : allSeries()) {
            if (line->objectName().startsWith(chart + QStringLiteral("_mark_")) &&
                line->isVisible())
                ++shown;
        }
        return shown;
    }
    // Frames of type 1 carry Td (D36) and Tao (D33) as the temperature plus 64; unit B is
    // switched on in the record, so its Tai is plotted and the other units' are not.
    void deliverFrames(int count)
    {
        window->liveRecord().unit(2).UnitOn = true;
        window->liveRecord().unit(2).Tai = 24;
        for (int n = 0; n < count; ++n)
            port->deliver(test::frameBytes(1, {{36, std::uint8_t(64 + 70 + n)}, {33, 64 + 30}}));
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
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->findChild<QAction*>(QStringLiteral("Menu_Start"))->trigger();
        QVERIFY(port->isOpen());
    }
    void cleanup()
    {
        window.reset();
        home.reset();
        prompts = ScriptedPrompts();
    }

    void opensFromTheMenuOrCtrlT_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("menu") << false;
        QTest::newRow("Ctrl+T") << true;
    }
    void opensFromTheMenuOrCtrlT()
    {
        QFETCH(bool, byKey);
        QVERIFY2(!built(), "made on first show");
        auto* mnuTrends = window->findChild<QAction*>(QStringLiteral("mnuTrends"));
        QVERIFY(mnuTrends);
        QCOMPARE(mnuTrends->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        if (byKey) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        } else {
            mnuTrends->trigger();
        }
        QVERIFY(trends()->isVisible());
        // Redrawn while shown, never while hidden.
        QVERIFY(trends()->refreshTimer().isActive());
        trends()->hide();
        QVERIFY(!trends()->refreshTimer().isActive());
    }

    void plotsFollowTheFramesAndTheTest()
    {
        deliverFrames(5);
        window->findChild<QAction*>(QStringLiteral("mnuTrends"))->trigger();
        trends()->refresh();
        QLineSeries* td = series(QStringLiteral("Td"));
        QCOMPARE(td->count(), 5);
        QCOMPARE(td->at(0).y(), 70.0);
        QCOMPARE(td->at(4).y(), 74.0);
        QVERIFY(td->at(4).x() <= 0 && td->at(4).x() > -1);
        QCOMPARE(series(QStringLiteral("Tao"))->at(4).y(), 30.0);
        QCOMPARE(series(QStringLiteral("Tai_B"))->at(0).y(), 24.0);
        QVERIFY(series(QStringLiteral("Tai_B"))->isVisible());
        QVERIFY(!series(QStringLiteral("Tai_A"))->isVisible());
        QCOMPARE(series(QStringLiteral("Tai_A"))->count(), 0);
        QCOMPARE(visibleMarks(QStringLiteral("chtTemperatures")), 0);

        // The test starts on a good frame once the compressor has run long enough; two minutes.
        window->liveRecord().runFreq = 60;
        window->liveRecord().compStateTime = 900;
        port->deliver(test::frameBytes(3));
        QVERIFY(window->systemTest().testRunning());
        window->systemTest().tmr1Min_Timer();
        window->systemTest().tmr1Min_Timer();
        trends()->refresh();
        for (const char* chart : {"chtTemperatures", "chtPressures", "chtFrequency", "chtIndoor"})
            QCOMPARE(visibleMarks(QString::fromLatin1(chart)), 3);
    }

    void spanSelectorSetsTheTimeAxis_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("minutes");
        QTest::newRow("10") << 0 << 10;
        QTest::newRow("30") << 1 << 30;
        QTest::newRow("60") << 2 << 60;
    }
    void spanSelectorSetsTheTimeAxis()
    {
        QFETCH(int, index);
        QFETCH(int, minutes);
        deliverFrames(2);
        trends()->show();
        auto* cmbTrendSpan = trends()->findChild<QComboBox*>(QStringLiteral("cmbTrendSpan"));
        cmbTrendSpan->setCurrentIndex((index + 1) % 3);
        cmbTrendSpan->setCurrentIndex(index);
        for (const char* chart : {"chtTemperatures", "chtIndoor"}) {
            QCOMPARE(timeAxis(QString::fromLatin1(chart))->min(), -double(minutes));
            QCOMPARE(timeAxis(QString::fromLatin1(chart))->max(), 0.0);
        }
        QCOMPARE(series(QStringLiteral("Td"))->count(), 2);
    }

    // The curves move by a pixel in a second over 10 minutes at most, so a longer span is
    // redrawn less often, never more than once a second and at least every ten seconds.
    void longerSpansRedrawLessOften()
    {
        deliverFrames(2);
        trends()->resize(900, 700);
        trends()->show();
        auto* cmbTrendSpan = trends()->findChild<QComboBox*>(QStringLiteral("cmbTrendSpan"));
        QList<int> intervals;
        for (int index : {0, 1, 2}) {
            cmbTrendSpan->setCurrentIndex(index);
            trends()->refresh();
            intervals.append(trends()->refreshTimer().interval());
        }
        QVERIFY2(
            intervals[0] < intervals[1] && intervals[1] < intervals[2],
            qPrintable(
                QStringLiteral("%1 %2 %3").arg(intervals[0]).arg(intervals[1]).arg(intervals[2])));
        QVERIFY(intervals[0] >= TrendsWindow::refreshIntervalMs);
        QVERIFY(intervals[2] <= TrendsWindow::longestRefreshIntervalMs);
        QVERIFY(trends()->refreshTimer().isActive());
    }

    void saveImageWritesAPng_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("written"); // empty: nothing is written
        QTest::addColumn<bool>("refused");
        QTest::newRow("named") << std::optional<QString>(QStringLiteral("trends.png"))
                               << QStringLiteral("trends.png") << false;
        QTest::newRow("suffix added") << std::optional<QString>(QStringLiteral("trends"))
                                      << QStringLiteral("trends.png") << false;
        QTest::newRow("cancelled") << std::optional<QString>() << QString() << false;
        QTest::newRow("no such folder")
            << std::optional<QString>(QStringLiteral("missing/trends.png")) << QString() << true;
    }
    void saveImageWritesAPng()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, written);
        QFETCH(bool, refused);
        QTemporaryDir out;
        if (answer)
            answer = out.filePath(*answer);
        prompts.saveAnswers = {answer};
        deliverFrames(3);
        trends()->show();
        trends()->findChild<QPushButton*>(QStringLiteral("cmdSaveImage"))->click();
        QCOMPARE(prompts.saveDialogs.size(), 1);
        QCOMPARE(prompts.saveDialogs[0].title, QStringLiteral("Save image"));
        QCOMPARE(prompts.messages.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY(prompts.messages[0].error);
        if (written.isEmpty()) {
            QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 0);
            return;
        }
        QImage image(out.filePath(written), "PNG");
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 300 && image.height() > 200);
    }
};

QTEST_MAIN(TrendsWindowTest)
#include "TrendsWindowTest.moc"
