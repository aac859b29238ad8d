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

kz::ReportSheet readReport()
{
    QString error;
    std::optional<kz::ReportSheet> sheet = kz::XlsxReader::read(workbookPath(), &error);
    if (!sheet) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    return *sheet;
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kz.*=false"));
    if (!kz::test::makeReportWorkbook(workbookPath()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
