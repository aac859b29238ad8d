#pragma once

#include "live/LiveRecord.h"
#include "systest/Criteria.h"
#include "systest/DemoTable.h"
#include "systest/ReportGridModel.h"
#include "systest/TestRecord.h"
#include "systest/TestTimer.h"
#include "systest/TestVerdict.h"
#include "ui/DisplayColour.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace kz {

// The timed system test: started by the start check once the compressor has run long enough, one
// sample a minute for five minutes, then the evaluation; retest, demo mode and the report grid's
// contents belong to it too. It reads time only through its two timers, whose ticks are its
// public slots, so the window, the replay tool and the tests each drive it on their own clock.
class TestRun : public QObject {
    Q_OBJECT
public:
    static constexpr int tmr1MinIntervalMs = 60000;
    static constexpr int tmrDemoRecycleIntervalMs = 5000;

    enum class State { idle, running, finished };

    // The live record is written in demo mode; the criteria are read when they are needed, so a
    // supervisor's change applies from the next start check on.
    TestRun(LiveRecord& record, const Criteria& criteria, TestTimer& tmr1Min,
            TestTimer& tmrDemoRecycle, QObject* parent = nullptr);

    bool testRunning() const { return running; }
    int testStep() const { return step; }
    bool demoMode() const { return demo; }
    State state() const;
    const TestVerdict& verdict() const { return lastVerdict; }
    bool testPassed() const { return lastVerdict.testPassed; }
    // Units counted as connected by the last evaluation; 0 before any.
    int connectedUnits() const { return lastConnectedUnits; }
    // How long the compressor must run in the present mode before a test may start.
    std::int32_t startDelaySeconds() const;
    const ReportGridModel& grid() const { return reportGrid; }
    const TestRecord& testRecord() const { return samples; }
    // The caption of both conclusion labels and its colour.
    const QString& conclusion() const { return conclusionText; }
    DisplayColour conclusionColour() const { return conclusionTextColour; }

    // The headers of the report grid from now on. Only the labels change: the steps already
    // taken, the averages, the marks and the conclusion stay what they were measured as.
    void setHeaders(const ReportHeaders& headers);
    // Ends the test and clears its result as a retest does, with the reason in the status bar:
    // the data it was taking no longer belong to it (another source, another unit, too long
    // without data).
    void discard(const QString& reason);

public slots:
    // Run for every good frame, before it is decoded.
    void TryStartTest();
    void tmr1Min_Timer();
    void tmrDemoRecycle_Timer();
    void Menu_Retest_Click();
    void mnuDemoMode_Click();
    void BuildReportGrid();

signals:
    void started();
    // The report grid's model changed; one signal per change, however many cells it touched.
    void gridChanged();
    void statusText(const QString& text);
    void conclusionChanged(const QString& text, kz::DisplayColour colour);
    void reportTabPictureChanged(const QString& key);
    void troubleShootingTabPictureChanged(const QString& key);
    // Demo values were loaded into the live record; the displays should show them.
    void demoValuesLoaded();
    void demoModeChanged(bool on);
    // An evaluation or a retest replaced the verdict.
    void verdictChanged();

private:
    bool startConditionsMet() const;
    bool absentUnitRow(int row) const;
    void startTest();
    void writeStep();
    void finishTest();
    void EvaluateTest();
    void setConclusion(const QString& text, DisplayColour colour);
    void clearResult(const QString& status);

    LiveRecord& record;
    const Criteria& criteria;
    TestTimer& tmr1Min;
    TestTimer& tmrDemoRecycle;
    DemoTable demoTable;
    TestRecord samples;
    ReportGridModel reportGrid;
    ReportHeaders headers;
    TestVerdict lastVerdict;
    bool running = false;
    int step = 0;
    bool demo = false;
    int lastConnectedUnits = 0;
    QString conclusionText;
    DisplayColour conclusionTextColour = DisplayColour::Black;
};

} // namespace kz
