#include "systest/TestRun.h"

#include "LogCategories.h"
#include "systest/TestEvaluation.h"
#include "systest/TestQuantities.h"

namespace kz {

namespace {

constexpr int heatMode = 2;

const QString passedText = QStringLiteral("Tested, system is OK!");
const QString failedText = QStringLiteral("Sth. abnormal, Trouble shooting showed.");

} // namespace

TestRun::TestRun(LiveRecord& record, const Criteria& criteria, TestTimer& tmr1Min,
                 TestTimer& tmrDemoRecycle, QObject* parent)
    : QObject(parent), record(record), criteria(criteria), tmr1Min(tmr1Min),
      tmrDemoRecycle(tmrDemoRecycle)
{
}

TestRun::State TestRun::state() const
{
    if (!running)
        return State::idle;
    return step >= TestRecord::stepCount ? State::finished : State::running;
}

void TestRun::setHeaders(const ReportHeaders& newHeaders)
{
    headers = newHeaders;
    reportGrid.relabel(headers);
    emit gridChanged();
}

void TestRun::BuildReportGrid()
{
    reportGrid.build(headers);
    emit gridChanged();
}

std::int32_t TestRun::startDelaySeconds() const
{
    return record.outdoorMode == heatMode ? criteria.startDelayHeat : criteria.startDelayCool;
}

bool TestRun::startConditionsMet() const
{
    return !running && record.runFreq > 0 && record.compStateTime >= startDelaySeconds();
}

void TestRun::TryStartTest()
{
    if (startConditionsMet())
        startTest();
}

// The sums start empty with every test, so that a test cut short by a retest leaves nothing in
// the averages of the next one.
void TestRun::startTest()
{
    setConclusion(QString(), DisplayColour::Black);
    step = 0;
    running = true;
    samples.clearSums();
    tmr1Min.start();
    qCInfo(lcTest) << "test started; compressor state time" << record.compStateTime << "s";
    BuildReportGrid();
    emit started();
}

void TestRun::tmr1Min_Timer()
{
    // Only a running test takes steps; the timer is stopped with the fifth.
    if (!running || step >= TestRecord::stepCount)
        return;
    ++step;
    if (demo) {
        demoTable.loadStep(step, record);
        emit demoValuesLoaded();
    }
    samples.takeStep(step, record);
    writeStep();
    emit statusText(QStringLiteral("Test step: %1 / 5 ...").arg(step));
    if (step == TestRecord::stepCount)
        finishTest();
}

// The rows of an indoor unit that is not there (no P code) say so with "-": the unit reports
// placeholder readings that were never measured, and the report must not print them as if.
void TestRun::writeStep()
{
    const QString absent = QStringLiteral("-");
    for (int c = 1; c <= TestQuantities::count; ++c) {
        const bool measured = !absentUnitRow(c);
        reportGrid.setText(c, step + 1,
                           measured ? TestQuantities::stepText(c, samples.value(c, step)) : absent);
        if (step == TestRecord::stepCount) {
            reportGrid.setText(c, ReportGridModel::averageColumn,
                               measured ? TestQuantities::averageText(c, samples.sum(c)) : absent);
        }
    }
    emit gridChanged();
}

bool TestRun::absentUnitRow(int row) const
{
    const int unit = TestQuantities::at(row).unit;
    return unit > 0 && !TestEvaluation::connected(record, unit);
}

void TestRun::finishTest()
{
    tmr1Min.stop();
    emit reportTabPictureChanged(QStringLiteral("yes"));
    emit statusText(QStringLiteral("Test running finished"));
    EvaluateTest();
}

void TestRun::EvaluateTest()
{
    const TestEvaluation::Outcome outcome =
        TestEvaluation::evaluate(samples.sums(), record, criteria, reportGrid);
    emit gridChanged();
    lastVerdict = outcome.verdict;
    lastConnectedUnits = outcome.connectedUnits;
    samples.clearSums();
    const bool passed = lastVerdict.testPassed;
    qCInfo(lcTest) << "test evaluated:" << (passed ? "passed" : "failed");
    setConclusion(passed ? passedText : failedText,
                  passed ? DisplayColour::Green : DisplayColour::Red);
    // The trouble-shooting tab opens only after a failure.
    emit troubleShootingTabPictureChanged(passed ? QStringLiteral("error") : QStringLiteral("yes"));
    if (demo)
        tmrDemoRecycle.start();
    emit verdictChanged();
}

// A retest also stops the minute timer: a test that was discarded must not go on to a result
// whose start conditions were never checked again.
void TestRun::Menu_Retest_Click()
{
    clearResult(QStringLiteral("Running retest"));
}

void TestRun::discard(const QString& reason)
{
    qCInfo(lcTest) << "test discarded:" << reason;
    clearResult(reason);
}

void TestRun::clearResult(const QString& status)
{
    setConclusion(QString(), DisplayColour::Black);
    emit statusText(status);
    emit reportTabPictureChanged(QStringLiteral("error"));
    emit troubleShootingTabPictureChanged(QStringLiteral("error"));
    lastVerdict = TestVerdict{};
    step = 0;
    running = false;
    tmr1Min.stop();
    BuildReportGrid();
    emit verdictChanged();
}

void TestRun::tmrDemoRecycle_Timer()
{
    tmrDemoRecycle.stop();
    Menu_Retest_Click();
}

void TestRun::mnuDemoMode_Click()
{
    demo = !demo;
    emit demoModeChanged(demo);
    emit statusText(demo ? QStringLiteral("Demo mode running ")
                         : QStringLiteral("Demo mode canceled"));
}

void TestRun::setConclusion(const QString& text, DisplayColour colour)
{
    conclusionText = text;
    conclusionTextColour = colour;
    emit conclusionChanged(text, colour);
}

} // namespace kz
