// The fifth minute of a system test: the last sample, the averages, the evaluation and the
// report grid on the report tab brought up to date with one repaint. The engineer waits for this
// at the end of every test, and it runs on the thread that also receives the line.

#include "ManualTestTimer.h"

#include "live/LiveRecord.h"
#include "systest/Criteria.h"
#include "systest/ReportTab.h"
#include "systest/TestEvaluation.h"
#include "systest/TestRun.h"

#include <QApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

// A cooling run with five connected units, one of which fails, so every kind of mark is drawn.
kz::LiveRecord coolingRecord()
{
    kz::LiveRecord record;
    record.outdoorMode = 1;
    record.runFreq = 60;
    record.compStateTime = 900;
    record.Td = 70;
    record.Tc = 50;
    record.Tao = 32;
    record.highPressure = 2900;
    record.lowPressure = 900;
    record.Idc = 84;
    for (int u = 1; u <= kz::indoorUnitCount; ++u) {
        kz::IndoorRecord& unit = record.unit(u);
        unit.Pcode = 13;
        unit.Tai = 26;
        unit.Tc1 = u == 3 ? 40 : 10;
        unit.Tc2 = 11;
        unit.Tm = 10;
        unit.PMVrun = 260;
    }
    return record;
}

void BM_EvaluateTest(benchmark::State& state)
{
    const kz::LiveRecord record = coolingRecord();
    const kz::Criteria criteria;
    kz::TestEvaluation::Sums sums{};
    for (int c = 1; c <= 37; ++c)
        sums[static_cast<std::size_t>(c - 1)] = 5 * 20;
    kz::ReportGridModel grid;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kz::TestEvaluation::evaluate(sums, record, criteria, grid));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EvaluateTest)->Unit(benchmark::kMicrosecond);

void BM_FifthStepShownInTheGrid(benchmark::State& state)
{
    kz::LiveRecord record = coolingRecord();
    const kz::Criteria criteria;
    kz::test::ManualTestTimer minute;
    kz::test::ManualTestTimer recycle;
    kz::TestRun run(record, criteria, minute, recycle);
    kz::ReportTab tab;
    tab.resize(1000, 600);
    tab.show();
    QObject::connect(&run, &kz::TestRun::gridChanged, &tab, [&] { tab.showGrid(run.grid()); });
    for (auto _ : state) {
        state.PauseTiming();
        run.Menu_Retest_Click();
        run.TryStartTest();
        for (int step = 1; step < 5; ++step)
            run.tmr1Min_Timer();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        run.tmr1Min_Timer();
        if (state.range(0) != 0)
            QCoreApplication::processEvents();
    }
}
// Argument 0: the grid's cells brought up to date; 1: and painted.
BENCHMARK(BM_FifthStepShownInTheGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kz.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
