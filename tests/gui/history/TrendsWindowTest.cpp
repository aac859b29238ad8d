// The Trends window inside the main window, driven through its object names: opened from the
// menu or Ctrl+T, its plots filled by frames that came through the link (live, or streamed in as
// a replay on line time), the system test's marks, the span selector, what the engineer reads off
// the plots (names, colours, ticks, breaks) and the picture saved through scripted prompts.
#include "FakeSerialPort.h"
#include "FrameBytes.h"
#include "ScriptedPrompts.h"

#include "app/MainWindow.h"
#include "history/TrendsWindow.h"
#include "lang/LanguageTables.h"
#include "lang/ProgramTexts.h"
#include "settings/AppFolders.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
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
    QChart* chart(const QString& name) { return trends()->findChild<QChartView*>(name)->chart(); }
    QValueAxis* timeAxis(const QString& name)
    {
        return qobject_cast<QValueAxis*>(chart(name)->axes(Qt::Horizontal).value(0));
    }
    QValueAxis* valueAxis(const QString& name)
    {
        return qobject_cast<QValueAxis*>(chart(name)->axes(Qt::Vertical).value(0));
    }
    // The curves of a chart the engineer sees: visible, with their name in the legend.
    QList<QLineSeries*> shownCurves(const QString& name)
    {
        QList<QLineSeries*> shown;
        for (QLegendMarker* marker : chart(name)->legend()->markers()) {
            if (marker->isVisible() && marker->series()->isVisible())
                shown.append(qobject_cast<QLineSeries*>(marker->series()));
        }
        return shown;
    }
    // The texts the legend draws, as laid out (a label cut short would end in "...").
    QStringList legendTexts(const QString& name)
    {
        QStringList texts;
        QList<QGraphicsItem*> items = chart(name)->legend()->childItems();
        while (!items.isEmpty()) {
            QGraphicsItem* item = items.takeFirst();
            items.append(item->childItems());
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && item->isVisible())
                texts.append(text->toPlainText());
        }
        return texts;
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
    // Frames of type 1 carry Td (D36), Tc (D37), Ts (D35) and Tao (D33) as the temperature plus
    // 64: Td 70 + n, Tc 45, Ts 35, Tao 30. They follow one
    // frame of each other type, so every plotted field has been decoded once (before that it is
    // no reading and is not drawn); unit B is then switched on in the record, so its Tai is
    // plotted and the other units' are not.
    void deliverFrames(int count)
    {
        for (int type : {0, 2, 3})
            port->deliver(test::frameBytes(type));
        window->liveRecord().unit(2).UnitOn = true;
        window->liveRecord().unit(2).Tai = 24;
        for (int n = 0; n < count; ++n)
            port->deliver(typeOne(n));
    }
    static QByteArray typeOne(int n)
    {
        return test::frameBytes(
            1, {{36, std::uint8_t(64 + 70 + n)}, {37, 64 + 45}, {35, 64 + 35}, {33, 64 + 30}});
    }
    qint64 wallMs = 0;
    void useManualClock()
    {
        window->session().setClock([this] { return wallMs; });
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
        ProgramTexts::instance().useEnglish();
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
        // Each mark says what it is.
        QStringList labels;
        for (QLineSeries* line : allSeries()) {
            if (line->objectName().startsWith(QStringLiteral("chtIndoor_mark_")) &&
                line->isVisible()) {
                QVERIFY(line->pointLabelsVisible());
                labels.append(line->pointLabelsFormat());
            }
        }
        labels.sort();
        QCOMPARE(labels, QStringList({"Sample 1", "Sample 2", "Start"}));
    }

    // Names in words of the language in force, a colour of its own for every curve of a plot,
    // names the legend shows whole even with five indoor units, and ticks at round values.
    void curvesAreNamedColouredAndTickedForReading()
    {
        deliverFrames(5);
        for (int unit = 1; unit <= 5; ++unit)
            window->liveRecord().unit(unit).UnitOn = true;
        port->deliver(typeOne(4));
        trends()->resize(1000, 700);
        trends()->show();
        QVERIFY(QTest::qWaitForWindowExposed(trends()));
        trends()->refresh();
        QCoreApplication::processEvents();

        const QList<std::pair<const char*, const char*>> names = {{"Td", "Discharge Td"},
                                                                  {"Tc", "Condenser Tc"},
                                                                  {"Ts", "Suction Ts"},
                                                                  {"Tao", "Outdoor air Tao"},
                                                                  {"highPressure", "High pressure"},
                                                                  {"lowPressure", "Low pressure"},
                                                                  {"runFreq", "Running frequency"},
                                                                  {"Tai_A", "Room air Tai A"},
                                                                  {"Tm_E", "Coil Tm E"}};
        for (const auto& [object, shown] : names)
            QCOMPARE(series(QString::fromLatin1(object))->name(), QString::fromLatin1(shown));

        for (const char* name : {"chtTemperatures", "chtPressures", "chtFrequency", "chtIndoor"}) {
            const QString chartName = QString::fromLatin1(name);
            const QList<QLineSeries*> curves = shownCurves(chartName);
            QSet<QRgb> colours;
            for (QLineSeries* curve : curves)
                colours.insert(curve->pen().color().rgb());
            QCOMPARE(colours.size(), curves.size());
            const QStringList texts = legendTexts(chartName);
            for (QLineSeries* curve : curves)
                QVERIFY2(texts.contains(curve->name()), qPrintable(texts.join(u'|')));
        }
        QCOMPARE(shownCurves(QStringLiteral("chtIndoor")).size(), 10);

        // Td 70..74 and Tao 30 on a 10-minute span.
        QValueAxis* minutes = timeAxis(QStringLiteral("chtTemperatures"));
        QCOMPARE(minutes->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(minutes->tickInterval(), 2.0);
        QCOMPARE(std::fmod(minutes->tickAnchor(), 2.0), 0.0);
        QCOMPARE(minutes->labelFormat(), QStringLiteral("%.0f"));
        QValueAxis* degrees = valueAxis(QStringLiteral("chtTemperatures"));
        QCOMPARE(degrees->tickInterval(), 10.0);
        QCOMPARE(degrees->min(), 20.0);
        QCOMPARE(degrees->max(), 80.0);
        QCOMPARE(degrees->labelFormat(), QStringLiteral("%.0f"));

        // Another language renames the curves of the open window; their object names stay.
        LanguageTables tables;
        tables.setText(LanguageSection::PgmText, 85, QStringLiteral("排气 Td"));
        tables.setText(LanguageSection::PgmText, 92, QStringLiteral("室内空气 Tai %1"));
        ProgramTexts::instance().follow(tables);
        QCOMPARE(series(QStringLiteral("Td"))->name(), QStringLiteral("排气 Td"));
        QCOMPARE(series(QStringLiteral("Tai_C"))->name(), QStringLiteral("室内空气 Tai C"));
    }

    // Frames 0.4 s apart, then the link down for 30 s, then frames again: two runs of one
    // curve, one name in the legend, nothing drawn across the silence.
    void aSilenceBreaksTheCurves()
    {
        useManualClock();
        deliverFrames(3);
        wallMs += 400;
        port->deliver(typeOne(3));
        wallMs += 30000;
        for (int n = 0; n < 4; ++n, wallMs += 400)
            port->deliver(typeOne(10 + n));
        trends()->show();
        trends()->refresh();
        QLineSeries* td = series(QStringLiteral("Td"));
        QLineSeries* after = series(QStringLiteral("Td_run_1"));
        QVERIFY(after && after->isVisible());
        QCOMPARE(td->count(), 4);
        QCOMPARE(after->count(), 4);
        QCOMPARE(after->at(0).y(), 80.0);
        QVERIFY(after->at(0).x() - td->at(3).x() > 0.49); // half a minute between the runs
        QCOMPARE(after->pen().color(), td->pen().color());
        QCOMPARE(chart(QStringLiteral("chtTemperatures"))->legend()->markers(after).size(), 1);
        QVERIFY(
            !chart(QStringLiteral("chtTemperatures"))->legend()->markers(after)[0]->isVisible());

        // Once the silence has left the span, the curve is one run again.
        wallMs += 11 * 60000;
        port->deliver(typeOne(20));
        trends()->refresh();
        QVERIFY(!series(QStringLiteral("Td_run_1"))->isVisible());
        QCOMPARE(series(QStringLiteral("Td"))->count(), 1);
    }

    // A replay is drawn on the line's own time: a frame of N bytes takes N/120 s however fast
    // the bytes came in, and the newest frame stands at the right edge. The wall clock stands
    // still meanwhile, so a plot on wall time would put every point on one minute.
    void aReplayIsDrawnOnItsLineTime()
    {
        useManualClock();
        deliverFrames(3); // live frames: left behind with the live port
        window->session().beginStream(QStringLiteral("capture"));
        QByteArray line;
        for (int type : {0, 2, 3})
            line += test::frameBytes(type);
        for (int n = 0; n < 5; ++n)
            line += typeOne(n);
        window->session().streamBytes(line);
        trends()->show();
        trends()->refresh();
        QLineSeries* td = series(QStringLiteral("Td"));
        QCOMPARE(td->count(), 5);
        QCOMPARE(td->at(0).y(), 70.0);
        QVERIFY(qAbs(td->at(4).x()) < 0.001 / 60);
        const double frameMinutes = double(typeOne(0).size()) / 120 / 60;
        for (int i = 1; i < 5; ++i)
            QVERIFY(qAbs(td->at(i).x() - td->at(i - 1).x() - frameMinutes) < 0.002 / 60);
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
        // The dialog opens in the program's folder on a name that tells pictures apart.
        const QString suggested = prompts.saveDialogs[0].suggested;
        const QString folder = AppFolders::fromProgramFolder(home->path()).programFolder;
        QVERIFY2(suggested.startsWith(folder), qPrintable(suggested));
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9._-]+_\\d{4}-\\d\\d-\\d\\d_"
                                                   "\\d\\d-\\d\\d\\.png$"))
                     .match(suggested.mid(folder.size()))
                     .hasMatch(),
                 qPrintable(suggested));
        // A picture written is confirmed; a refusal is an error; a cancel says nothing.
        QCOMPARE(prompts.messages.size(), answer ? 1 : 0);
        if (answer)
            QCOMPARE(prompts.messages[0].error, refused);
        if (written.isEmpty()) {
            QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 0);
            return;
        }
        QVERIFY(prompts.messages[0].text.contains(QDir::toNativeSeparators(out.filePath(written))));
        QImage image(out.filePath(written), "PNG");
        QVERIFY(!image.isNull());
        // The charts under a heading of their own.
        auto* picTrends = trends()->findChild<QWidget*>(QStringLiteral("picTrends"));
        QCOMPARE(image.width(), picTrends->width());
        QVERIFY(image.height() > picTrends->height());
    }

    void suggestedImageNameTellsModelAndTime_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("model") << QStringLiteral("KZ-5M100")
                               << QStringLiteral("KZ-5M100_2026-12-13_14-05.png");
        QTest::newRow("no model") << QString() << QStringLiteral("trends_2026-12-13_14-05.png");
        QTest::newRow("not for a file name")
            << QStringLiteral(" KZ 5M/100: ") << QStringLiteral("KZ5M100_2026-12-13_14-05.png");
    }
    void suggestedImageNameTellsModelAndTime()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        const QDateTime at(QDate(2026, 12, 13), QTime(14, 5, 59));
        QCOMPARE(TrendsWindow::suggestedImageName(model, at), name);
    }
};

QTEST_MAIN(TrendsWindowTest)
#include "TrendsWindowTest.moc"
