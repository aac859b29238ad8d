#include "history/TrendsWindow.h"

#include "lang/ProgramTexts.h"
#include "settings/SettingsFiles.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"

#include <QBuffer>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <limits>

namespace kz {

namespace {

constexpr double msPerMinute = 60000.0;

QString unitLetter(int unit)
{
    return QString(QChar(u'A' + unit - 1));
}

// The series name the legend shows and the tests look for: the field's name, and for an indoor
// unit its letter.
QString seriesName(int channel)
{
    const TrendHistory::ChannelInfo& info = TrendHistory::channel(channel);
    const QString name = QString::fromUtf8(info.name);
    return info.indoorUnit ? QStringLiteral("%1_%2").arg(name, unitLetter(info.indoorUnit)) : name;
}

QString markText(const TrendHistory::Mark& mark)
{
    return mark.kind == TrendHistory::MarkKind::start
               ? programText(ProgramText::TrendsStart)
               : programText(ProgramText::TrendsSample).arg(mark.step);
}

std::vector<int> indoorChannels()
{
    std::vector<int> channels;
    for (int unit = 1; unit <= indoorUnitCount; ++unit) {
        channels.push_back(TrendHistory::taiOf(unit));
        channels.push_back(TrendHistory::tmOf(unit));
    }
    return channels;
}

} // namespace

TrendsWindow::TrendsWindow(const TrendHistory& history, Clock clock, Prompts& prompts,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), history(history), prompts(prompts), clock(std::move(clock))
{
    setObjectName(QStringLiteral("frmTrends"));
    tmrRefresh.setObjectName(QStringLiteral("tmrTrendRefresh"));
    tmrRefresh.setInterval(refreshIntervalMs);
    connect(&tmrRefresh, &QTimer::timeout, this, &TrendsWindow::refresh);

    chartArea = new QWidget(this);
    chartArea->setObjectName(QStringLiteral("picTrends"));
    auto* grid = new QGridLayout(chartArea);
    grid->setContentsMargins(0, 0, 0, 0);
    plots.push_back(makePlot(
        QStringLiteral("chtTemperatures"), ProgramText::TrendsOutdoor, QStringLiteral("°C"),
        {TrendHistory::Td, TrendHistory::Tc, TrendHistory::Ts, TrendHistory::Tao}));
    plots.push_back(makePlot(QStringLiteral("chtPressures"), ProgramText::TrendsPressures,
                             QStringLiteral("MPa"),
                             {TrendHistory::highPressure, TrendHistory::lowPressure}));
    plots.push_back(makePlot(QStringLiteral("chtFrequency"), ProgramText::TrendsFrequency,
                             QStringLiteral("Hz"), {TrendHistory::runFreq}));
    plots.push_back(makePlot(QStringLiteral("chtIndoor"), ProgramText::TrendsIndoor,
                             QStringLiteral("°C"), indoorChannels()));
    for (std::size_t i = 0; i < plots.size(); ++i)
        grid->addWidget(plots[i].view, int(i / 2), int(i % 2));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());
    layout->addWidget(chartArea, 1);
    applyTexts();
    connect(&ProgramTexts::instance(), &ProgramTexts::changed, this, &TrendsWindow::applyTexts);
    ScreenFit::place(*this, QSize(1000, 700));
}

void TrendsWindow::applyTexts()
{
    setWindowTitle(programText(ProgramText::TrendsTitle));
    lblTrendSpan->setText(programText(ProgramText::TrendsLast));
    for (int i = 0; i < cmbTrendSpan->count(); ++i)
        cmbTrendSpan->setItemText(
            i, programText(ProgramText::TrendsSpanMinutes).arg(cmbTrendSpan->itemData(i).toInt()));
    cmdSaveImage->setText(programText(ProgramText::TrendsSaveImage));
    for (Plot& plot : plots) {
        plot.view->chart()->setTitle(programText(plot.title));
        plot.xAxis->setTitleText(programText(ProgramText::TrendsMinutesAxis));
    }
}

QWidget* TrendsWindow::buildControls()
{
    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    lblTrendSpan = new QLabel(controls);
    lblTrendSpan->setObjectName(QStringLiteral("lblTrendSpan"));
    row->addWidget(lblTrendSpan);
    cmbTrendSpan = new QComboBox(controls);
    cmbTrendSpan->setObjectName(QStringLiteral("cmbTrendSpan"));
    for (int minutes : spanMinutes)
        cmbTrendSpan->addItem(QString(), minutes);
    connect(cmbTrendSpan, &QComboBox::currentIndexChanged, this, &TrendsWindow::refresh);
    row->addWidget(cmbTrendSpan);
    row->addStretch(1);
    cmdSaveImage = new QPushButton(controls);
    cmdSaveImage->setObjectName(QStringLiteral("cmdSaveImage"));
    connect(cmdSaveImage, &QPushButton::clicked, this, &TrendsWindow::saveImage);
    row->addWidget(cmdSaveImage);
    return controls;
}

TrendsWindow::Plot TrendsWindow::makePlot(const QString& name, ProgramText title,
                                          const QString& yTitle, const std::vector<int>& channels)
{
    Plot plot;
    plot.title = title;
    plot.channels = channels;
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    plot.xAxis = new QValueAxis(chart);
    plot.xAxis->setLabelFormat(QStringLiteral("%d"));
    plot.yAxis = new QValueAxis(chart);
    plot.yAxis->setTitleText(yTitle);
    chart->addAxis(plot.xAxis, Qt::AlignBottom);
    chart->addAxis(plot.yAxis, Qt::AlignLeft);
    for (int channel : channels) {
        auto* series = new QLineSeries(chart);
        series->setObjectName(seriesName(channel));
        series->setName(seriesName(channel).replace(u'_', u' '));
        chart->addSeries(series);
        series->attachAxis(plot.xAxis);
        series->attachAxis(plot.yAxis);
        plot.series.append(series);
    }
    plot.view = new QChartView(chart, chartArea);
    plot.view->setObjectName(name);
    plot.view->setRenderHint(QPainter::Antialiasing);
    plot.view->setMinimumSize(320, 220);
    return plot;
}

int TrendsWindow::spanMinutesShown() const
{
    return cmbTrendSpan->currentData().toInt();
}

void TrendsWindow::refresh()
{
    const std::int64_t now = nowMs();
    const std::int64_t spanMs = std::int64_t(spanMinutesShown()) * std::int64_t(msPerMinute);
    for (Plot& plot : plots)
        drawPlot(plot, now, spanMs);
    tmrRefresh.setInterval(refreshIntervalFor(spanMs));
}

int TrendsWindow::refreshIntervalFor(std::int64_t spanMs) const
{
    double narrowest = std::numeric_limits<double>::max();
    for (const Plot& plot : plots)
        narrowest = std::min(narrowest, plot.view->chart()->plotArea().width());
    if (narrowest < 1.0 || narrowest == std::numeric_limits<double>::max())
        return refreshIntervalMs;
    const double msPerPixel = double(spanMs) / narrowest;
    return int(std::clamp(msPerPixel, double(refreshIntervalMs), double(longestRefreshIntervalMs)));
}

// Times are drawn as minutes before now, so the right edge is always the newest frame.
void TrendsWindow::drawPlot(Plot& plot, std::int64_t now, std::int64_t spanMs)
{
    double yMin = std::numeric_limits<double>::max();
    double yMax = std::numeric_limits<double>::lowest();
    for (qsizetype i = 0; i < plot.series.size(); ++i) {
        const int channel = plot.channels[std::size_t(i)];
        const int unit = TrendHistory::channel(channel).indoorUnit;
        QLineSeries* series = plot.series[i];
        const bool shown = unit == 0 || history.unitSeen(unit, now, spanMs);
        QList<QPointF> points;
        if (shown) {
            for (const TrendHistory::Point& p : history.window(channel, now, spanMs)) {
                points.append({(p.timeMs - double(now)) / msPerMinute, p.value});
                yMin = std::min(yMin, p.value);
                yMax = std::max(yMax, p.value);
            }
        }
        series->replace(points);
        series->setVisible(shown);
        for (QLegendMarker* marker : plot.view->chart()->legend()->markers(series))
            marker->setVisible(shown);
    }
    if (yMin > yMax) {
        yMin = 0;
        yMax = 1;
    }
    const double pad = std::max((yMax - yMin) * 0.05, 0.01);
    yMin -= pad;
    yMax += pad;
    plot.xAxis->setRange(-double(spanMs) / msPerMinute, 0);
    plot.yAxis->setRange(yMin, yMax);
    drawMarks(plot, history.marks(now, spanMs), now, yMin, yMax);
}

void TrendsWindow::drawMarks(Plot& plot, const std::vector<TrendHistory::Mark>& marks,
                             std::int64_t now, double yMin, double yMax)
{
    for (std::size_t i = 0; i < marks.size(); ++i) {
        QLineSeries* line = markLine(plot, int(i));
        const double x = (marks[i].timeMs - double(now)) / msPerMinute;
        line->replace({{x, yMin}, {x, yMax}});
        line->setName(markText(marks[i]));
        QPen pen(marks[i].kind == TrendHistory::MarkKind::start ? QColor(Qt::darkGreen)
                                                                : QColor(Qt::gray));
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        line->setVisible(true);
    }
    for (qsizetype i = qsizetype(marks.size()); i < plot.markLines.size(); ++i)
        plot.markLines[i]->setVisible(false);
    for (QLineSeries* line : plot.markLines) {
        for (QLegendMarker* marker : plot.view->chart()->legend()->markers(line))
            marker->setVisible(false);
    }
}

QLineSeries* TrendsWindow::markLine(Plot& plot, int index)
{
    if (index < plot.markLines.size())
        return plot.markLines[index];
    QChart* chart = plot.view->chart();
    auto* line = new QLineSeries(chart);
    line->setObjectName(QStringLiteral("%1_mark_%2").arg(plot.view->objectName()).arg(index));
    chart->addSeries(line);
    line->attachAxis(plot.xAxis);
    line->attachAxis(plot.yAxis);
    plot.markLines.append(line);
    return line;
}

// The charts as they stand, as one PNG, written whole or not at all.
void TrendsWindow::saveImage()
{
    const std::optional<QString> chosen = prompts.saveFileName(
        this, programText(ProgramText::TrendsSaveImage), programText(ProgramText::TrendsPngFilter));
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    refresh();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!chartArea->grab().save(&buffer, "PNG"))
        error = SettingsFiles::saveFailure(path, programText(ProgramText::TrendsPictureFailed));
    else
        SettingsFiles::writeFile(path, bytes, &error);
    if (!error.isEmpty())
        prompts.errorMessage(this, error, programText(ProgramText::TrendsSaveImage));
}

void TrendsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    tmrRefresh.start();
}

void TrendsWindow::hideEvent(QHideEvent* event)
{
    tmrRefresh.stop();
    QWidget::hideEvent(event);
}

} // namespace kz
