// The report as the engineer asks to see it: the workbook read back from its file as it stands
// on disk, and its page painted, as print preview, printing and the PDF copy do every time. The
// page is painted at a printer's 300 dpi; the engineer waits for all of it.

#include "ReportWorkbooks.h"

#include "report/ReportPdf.h"
#include "report/SheetRenderer.h"
#include "report/XlsxReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <sys/resource.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString workbookPath()
{
    return folder().filePath(QStringLiteral("report.xlsx"));
}

kz::ReportSheet readWorkbook(const QString& path)
{
    QString error;
    std::optional<kz::ReportSheet> sheet = kz::XlsxReader::read(path, &error);
    if (!sheet) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    return *sheet;
}

kz::ReportSheet readReport()
{
    return readWorkbook(workbookPath());
}

QImage printerPage()
{
    constexpr double dpi = 300;
    QImage page((kz::SheetRenderer::paperSize() * dpi / 72).toSize(), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    return page;
}

void paint(QImage& page, const kz::ReportSheet& sheet)
{
    page.fill(Qt::white);
    QPainter painter(&page);
    kz::SheetRenderer::paint(painter, QRectF(QPointF(0, 0), QSizeF(page.size())), sheet);
}

void BM_ReadWorkbook(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readReport());
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_PaintPage(benchmark::State& state)
{
    const kz::ReportSheet sheet = readReport();
    QImage page = printerPage();
    for (auto _ : state) {
        paint(page, sheet);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);

// What a print preview costs: the file read and its page painted.
void BM_ReadAndPaintPage(benchmark::State& state)
{
    QImage page = printerPage();
    for (auto _ : state) {
        paint(page, readReport());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadAndPaintPage)->Unit(benchmark::kMillisecond);

// What the PDF copy costs: the file read and its page written as a PDF.
void BM_ReadAndWritePdf(benchmark::State& state)
{
    const QString pdf = folder().filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        QString error;
        if (!kz::ReportPdf::write(readReport(), pdf, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_ReadAndWritePdf)->Unit(benchmark::kMillisecond);

// Workbooks the reader takes that are built to be costly to paint (report_workbook.py hostile):
// the painter's bounds on pictures, texts and the run-on of texts keep each within the time and
// memory of an ordinary page. Each is read once; the page is painted at 300 dpi, and written as
// the PDF copy. The counter peak_MiB is the process's own peak resident memory so far (the
// workbooks' script not counted): run one case alone to read its own, for example with
// --benchmark_filter=BM_PaintHostilePage/pictures.
const char* const hostileKinds[] = {"pictures", "long-text", "overflow"};

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes on Linux
}

QString hostilePath(const char* kind)
{
    return folder().filePath(QString::fromLatin1(kind) + QStringLiteral(".xlsx"));
}

void BM_PaintHostilePage(benchmark::State& state, const char* kind)
{
    const kz::ReportSheet sheet = readWorkbook(hostilePath(kind));
    QImage page = printerPage();
    for (auto _ : state) {
        paint(page, sheet);
        benchmark::ClobberMemory();
    }
    state.counters["peak_MiB"] = peakResidentMiB();
}
BENCHMARK_CAPTURE(BM_PaintHostilePage, pictures, "pictures")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintHostilePage, long_text, "long-text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PaintHostilePage, overflow, "overflow")->Unit(benchmark::kMillisecond);

void BM_WriteHostilePdf(benchmark::State& state, const char* kind)
{
    const kz::ReportSheet sheet = readWorkbook(hostilePath(kind));
    const QString pdf = folder().filePath(QStringLiteral("hostile.pdf"));
    for (auto _ : state) {
        QString error;
        if (!kz::ReportPdf::write(sheet, pdf, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["peak_MiB"] = peakResidentMiB();
}
BENCHMARK_CAPTURE(BM_WriteHostilePdf, pictures, "pictures")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteHostilePdf, long_text, "long-text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteHostilePdf, overflow, "overflow")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kz.*=false"));
    if (!kz::test::makeReportWorkbook(workbookPath()))
        return 1;
    for (const char* kind : hostileKinds) {
        if (!kz::test::makeHostileWorkbook(QString::fromLatin1(kind), hostilePath(kind)))
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
