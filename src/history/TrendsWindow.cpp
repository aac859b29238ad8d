/*
 * Shows the trend history as four charts (outdoor temperatures, pressures, run frequency, indoor
 * units) in a two-column grid, reading a TrendHistory it never changes. A timer runs only while
 * the window is shown. Each tick, refresh takes the time from the injected clock, turns the chosen
 * span into milliseconds and redraws every plot, then sets the next tick's interval. For each
 * plot, drawPlot asks the history for every curve's points. It draws each run between gaps as its
 * own series, sizes the value axis with AxisTicks and lays the test marks over it. Run and mark
 * series are created on demand and then reused; when not needed they are emptied or hidden, never
 * deleted. saveImage grabs the chart area, adds a heading and encodes a PNG in memory before
 * writing it.
 */
#include "history/TrendsWindow.h"

#include "lang/ProgramTexts.h"
#include "settings/SettingsFiles.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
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

// Turns sample times into minutes on the x axis, and the chosen span's minutes into milliseconds.
constexpr double msPerMinute = 60000.0;
// Enough ticks to read a value off, few enough that their labels never crowd.
constexpr int timeIntervals = 6;
constexpr int valueIntervals = 6;

// Ten colours told apart at a glance, one per curve of a plot in the order of its channels; grey
// and dark green are left to the mark lines.
const QColor curveColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                               QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd),
                               QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2),
                               QColor(0x17, 0xbe, 0xcf), QColor(0xbc, 0xbd, 0x22),
                               QColor(0x1a, 0x23, 0x7e), QColor(0x00, 0x00, 0x00)};

// Unit 1 becomes 'A' and unit 5 becomes 'E'; only meaningful for units from 1 up.
QString unitLetter(int unit)
{
    return QString(QChar(u'A' + unit - 1));
}

// The series' object name, which code and tests look curves up by: the field's name, and for an
// indoor unit its letter.
QString seriesName(int channel)
{
    const TrendHistory::ChannelInfo& info = TrendHistory::channel(channel);
    const QString name = QString::fromUtf8(info.name);
    // An outdoor channel keeps the bare field name; an indoor channel of unit 2 gets "_B" after
    // it.
    return info.indoorUnit ? QStringLiteral("%1_%2").arg(name, unitLetter(info.indoorUnit)) : name;
}

// The name the legend shows, in the language in force.
QString curveText(int channel)
{
    // Each outdoor channel has a text of its own; indoor channels fall through to a text that
    // takes the unit's letter.
    switch (channel) {
    case TrendHistory::Td:
        return programText(ProgramText::TrendsTd);
    case TrendHistory::Tc:
        return programText(ProgramText::TrendsTc);
    case TrendHistory::Ts:
        return programText(ProgramText::TrendsTs);
    case TrendHistory::Tao:
        return programText(ProgramText::TrendsTao);
    case TrendHistory::highPressure:
        return programText(ProgramText::TrendsHighPressure);
    case TrendHistory::lowPressure:
        return programText(ProgramText::TrendsLowPressure);
    case TrendHistory::runFreq:
        return programText(ProgramText::TrendsRunFreq);
    default:
        break;
    }
    const int unit = TrendHistory::channel(channel).indoorUnit;
    // Channels below firstTm are a unit's Tai, the rest its Tm.
    return programText(channel < TrendHistory::firstTm ? ProgramText::TrendsTai
                                                       : ProgramText::TrendsTm)
        .arg(unitLetter(unit));
}

QString markText(const TrendHistory::Mark& mark)
{
    // A start mark has a plain text; a sample mark's text carries its step, 1..5.
    return mark.kind == TrendHistory::MarkKind::start
               ? programText(ProgramText::TrendsStart)
               : programText(ProgramText::TrendsSample).arg(mark.step);
}

std::vector<int> indoorChannels()
{
    // Interleaved per unit (Tai 1, Tm 1, Tai 2, …), so a unit's two curves sit together in the
    // legend and take neighbouring colours.
    std::vector<int> channels;
    for (int unit = 1; unit <= indoorUnitCount; ++unit) {
        channels.push_back(TrendHistory::taiOf(unit));
        channels.push_back(TrendHistory::tmOf(unit));
    }
    return channels;
}

void applyTicks(QValueAxis& axis, const AxisTicks& ticks)
{
    axis.setRange(ticks.low, ticks.high);
    // Dynamic ticks anchored at low with interval step put a tick at low, low+step, … exactly as
    // nice chose them, with no minor ticks between.
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(ticks.low);
    axis.setTickInterval(ticks.step);
    axis.setMinorTickCount(0);
    // For example, 1 decimal gives the format "%.1f".
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(ticks.decimals));
}

// The picture's heading above the charts: the title, then the date, on white.
QImage headed(const QImage& charts, const QString& title, const QString& date)
{
    QFont titleFont;
    // The title is bold at 1.4 times the default size; the date uses the default font.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    const QFont dateFont;
    const int margin = 8;
    const int titleHeight = QFontMetrics(titleFont).height();
    const int dateHeight = QFontMetrics(dateFont).height();
    // Heading height: a margin, the title line, the date line and a margin. The charts are drawn
    // below it at full width.
    const int top = margin + titleHeight + dateHeight + margin;
    QImage out(charts.width(), charts.height() + top, QImage::Format_RGB32);
    // Keeping the grab's device pixel ratio stops a high-DPI grab from being scaled when drawn
    // into the taller image.
    out.setDevicePixelRatio(charts.devicePixelRatio());
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRect(margin, margin, charts.width() - 2 * margin, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(dateFont);
    painter.drawText(QRect(margin, margin + titleHeight, charts.width() - 2 * margin, dateHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, date);
    painter.drawImage(QPoint(0, top), charts);
    return out;
}

} // namespace

// The timer is connected but not started here; showEvent starts it. applyTexts comes last because
// it labels both the controls and the plots, so both must exist first.
TrendsWindow::TrendsWindow(const TrendHistory& history, Clock clock, Prompts& prompts,
                           TrendsPicture picture, QWidget* parent)
    : QWidget(parent, Qt::Window), history(history), prompts(prompts), clock(std::move(clock)),
      pictureSettings(std::move(picture))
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
    // Two columns: plot 0 at (0,0), 1 at (0,1), 2 at (1,0), 3 at (1,1).
    for (std::size_t i = 0; i < plots.size(); ++i)
        grid->addWidget(plots[i].view, int(i / 2), int(i % 2));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());
    // Stretch 1 gives the charts all spare height, leaving the control row at its natural height.
    layout->addWidget(chartArea, 1);
    applyTexts();
    connect(&ProgramTexts::instance(), &ProgramTexts::changed, this, &TrendsWindow::applyTexts);
    ScreenFit::place(*this, QSize(1000, 700));
}

void TrendsWindow::applyTexts()
{
    setWindowTitle(programText(ProgramText::TrendsTitle));
    lblTrendSpan->setText(programText(ProgramText::TrendsLast));
    // Each item's text is rebuilt from its stored minutes, so a language change keeps the current
    // choice.
    for (int i = 0; i < cmbTrendSpan->count(); ++i)
        cmbTrendSpan->setItemText(
            i, programText(ProgramText::TrendsSpanMinutes).arg(cmbTrendSpan->itemData(i).toInt()));
    cmdSaveImage->setText(programText(ProgramText::TrendsSaveImage));
    for (Plot& plot : plots) {
        plot.view->chart()->setTitle(programText(plot.title));
        plot.xAxis->setTitleText(programText(ProgramText::TrendsMinutesAxis));
        for (Curve& curve : plot.curves)
            curve.series->setName(curveText(curve.channel));
    }
    // A redraw is needed here because the mark labels are set only by drawMarks. A hidden window
    // gets its redraw from showEvent.
    if (isVisible())
        refresh();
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
    // Items carry their minutes as data. Their texts stay empty until applyTexts.
    for (int minutes : spanMinutes)
        cmbTrendSpan->addItem(QString(), minutes);
    // Connected only after the items are added, so filling the list does not trigger a refresh.
    connect(cmbTrendSpan, &QComboBox::currentIndexChanged, this, &TrendsWindow::refresh);
    row->addWidget(cmbTrendSpan);
    row->addStretch(1);
    cmdSaveImage = new QPushButton(controls);
    cmdSaveImage->setObjectName(QStringLiteral("cmdSaveImage"));
    connect(cmdSaveImage, &QPushButton::clicked, this, &TrendsWindow::saveImage);
    row->addWidget(cmdSaveImage);
    return controls;
}

// The legend stands on the right, a line per curve in a smaller font, so that even ten curves
// keep their whole names.
TrendsWindow::Plot TrendsWindow::makePlot(const QString& name, ProgramText title,
                                          const QString& yTitle, const std::vector<int>& channels)
{
    Plot plot;
    plot.title = title;
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont legendFont = chart->legend()->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.85);
    chart->legend()->setFont(legendFont);
    chart->legend()->setShowToolTips(true);
    plot.xAxis = new QValueAxis(chart);
    plot.yAxis = new QValueAxis(chart);
    plot.yAxis->setTitleText(yTitle);
    chart->addAxis(plot.xAxis, Qt::AlignBottom);
    chart->addAxis(plot.yAxis, Qt::AlignLeft);
    plot.view = new QChartView(chart, chartArea);
    plot.view->setObjectName(name);
    plot.view->setRenderHint(QPainter::Antialiasing);
    plot.view->setMinimumSize(320, 220);
    // Starts at the largest double so the loop keeps the smallest scale of the plot's channels;
    // scales 0.1 and 1 give 0.1.
    plot.finestStep = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < channels.size(); ++i) {
        Curve curve;
        curve.channel = channels[i];
        // Colours go by position in the plot and would repeat after ten curves.
        curve.colour = curveColours[i % std::size(curveColours)];
        curve.series = addSeries(plot, seriesName(curve.channel));
        QPen pen(curve.colour);
        pen.setWidthF(1.5);
        curve.series->setPen(pen);
        plot.curves.push_back(curve);
        plot.finestStep = std::min(plot.finestStep, TrendHistory::channel(curve.channel).scale);
    }
    return plot;
}

QLineSeries* TrendsWindow::addSeries(Plot& plot, const QString& name)
{
    QChart* chart = plot.view->chart();
    // The series belongs to the chart and is added to it before being attached to the axes, so its
    // points are drawn in axis units.
    auto* series = new QLineSeries(chart);
    series->setObjectName(name);
    chart->addSeries(series);
    series->attachAxis(plot.xAxis);
    series->attachAxis(plot.yAxis);
    return series;
}

int TrendsWindow::spanMinutesShown() const
{
    return cmbTrendSpan->currentData().toInt();
}

void TrendsWindow::refresh()
{
    const std::int64_t now = nowMs();
    // For example, 30 minutes gives 1,800,000 ms.
    const std::int64_t spanMs = std::int64_t(spanMinutesShown()) * std::int64_t(msPerMinute);
    for (Plot& plot : plots)
        drawPlot(plot, now, spanMs);
    // Set after drawing, so the interval is worked out from the plot widths as they now stand.
    tmrRefresh.setInterval(refreshIntervalFor(spanMs));
}

int TrendsWindow::refreshIntervalFor(std::int64_t spanMs) const
{
    // The narrowest plot area decides the interval. Data moves across it by one pixel every span ÷
    // width ms, so redrawing sooner would change nothing visible. For example, 3,600,000 ms over
    // 600 px gives 6000 ms, clamped between refreshIntervalMs and longestRefreshIntervalMs.
    double narrowest = std::numeric_limits<double>::max();
    for (const Plot& plot : plots)
        narrowest = std::min(narrowest, plot.view->chart()->plotArea().width());
    // A width under one pixel means the plots are not laid out yet; the base interval is used
    // until they are.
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
    for (Curve& curve : plot.curves) {
        const int unit = TrendHistory::channel(curve.channel).indoorUnit;
        // An outdoor curve is always shown; an indoor one only if its unit was connected in some
        // sample of the span.
        const bool shown = unit == 0 || history.unitSeen(unit, now, spanMs);
        std::vector<TrendHistory::Point> points;
        // A hidden curve gets no points, so it does not stretch the value range, and drawCurve
        // empties its series.
        if (shown)
            points = history.window(curve.channel, now, spanMs);
        for (const TrendHistory::Point& p : points) {
            yMin = std::min(yMin, p.value);
            yMax = std::max(yMax, p.value);
        }
        drawCurve(plot, curve, points, now);
        // The main series' visibility is set after drawCurve, and its legend markers follow it;
        // run series handle their own.
        curve.series->setVisible(shown);
        for (QLegendMarker* marker : plot.view->chart()->legend()->markers(curve.series))
            marker->setVisible(shown);
    }
    // If no curve had a point, yMin is still larger than yMax; a 0..1 axis is drawn instead.
    if (yMin > yMax) {
        yMin = 0;
        yMax = 1;
    }
    // A little room so that a curve on a round value is not drawn on the frame.
    const double pad = (yMax - yMin) * 0.02;
    const AxisTicks yTicks =
        AxisTicks::nice(yMin - pad, yMax + pad, valueIntervals, plot.finestStep);
    applyTicks(*plot.yAxis, yTicks);
    // The time axis runs from minus the span in minutes to 0, stepping at least a whole minute; a
    // 30-minute span gives -30..0.
    applyTicks(*plot.xAxis, AxisTicks::nice(-double(spanMs) / msPerMinute, 0, timeIntervals, 1));
    // Marks use the final tick range, so each line runs the plot's full height.
    drawMarks(plot, history.marks(now, spanMs), now, yTicks.low, yTicks.high);
}

// Each run between gaps is a series of its own, so the line breaks where the link was down.
void TrendsWindow::drawCurve(Plot& plot, Curve& curve,
                             const std::vector<TrendHistory::Point>& points, std::int64_t now)
{
    // run counts runs seen so far; -1 means no points. Run 0 goes into the curve's own series,
    // which owns the legend entry. Run k goes into runs[k-1].
    int run = -1;
    QList<QPointF> drawn;
    const auto flush = [&] {
        QLineSeries* series = run == 0 ? curve.series : runSeries(plot, curve, run - 1);
        series->replace(drawn);
        if (run > 0) {
            // Showing a series shows its legend marker again.
            series->setVisible(true);
            hideFromLegend(plot, series);
        }
        drawn.clear();
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || points[i].gapBefore) {
            if (run >= 0)
                flush();
            ++run;
        }
        // x is minutes before now; a point 90 s old lands at -1.5.
        drawn.append({(points[i].timeMs - double(now)) / msPerMinute, points[i].value});
    }
    if (run >= 0)
        flush();
    else
        curve.series->clear();
    // After r+1 runs, runs[0..r-1] were used, so the leftovers start at r. With no points, max(-1,
    // 0) starts at 0 and hides every run series.
    for (qsizetype i = std::max(run, 0); i < curve.runs.size(); ++i) {
        curve.runs[i]->clear();
        curve.runs[i]->setVisible(false);
    }
}

QLineSeries* TrendsWindow::runSeries(Plot& plot, Curve& curve, int index)
{
    // Indexes only grow by one per call, so a new series always lands at the end of runs.
    if (index < curve.runs.size())
        return curve.runs[index];
    QLineSeries* series =
        addSeries(plot, QStringLiteral("%1_run_%2").arg(curve.series->objectName()).arg(index + 1));
    series->setPen(curve.series->pen());
    hideFromLegend(plot, series);
    curve.runs.append(series);
    return series;
}

void TrendsWindow::hideFromLegend(const Plot& plot, QLineSeries* series)
{
    // Only the legend entry is hidden; the series itself still draws.
    for (QLegendMarker* marker : plot.view->chart()->legend()->markers(series))
        marker->setVisible(false);
}

// A mark is a dashed vertical line with its name beside a point on it; the names of marks close
// together stand at different heights so they do not cover each other.
void TrendsWindow::drawMarks(Plot& plot, const std::vector<TrendHistory::Mark>& marks,
                             std::int64_t now, double yMin, double yMax)
{
    // Mark i always reuses line i of the plot, creating it the first time.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        QLineSeries* line = markLine(plot, int(i));
        const double x = (marks[i].timeMs - double(now)) / msPerMinute;
        // Each step lowers the label by 8% of the range: the start sits at the top and sample 5
        // sits 40% down. With 0..100, step 3 gives 76.
        const double labelY = yMax - (yMax - yMin) * 0.08 * marks[i].step;
        // Three points on one vertical; only the middle one is labelled.
        line->replace({{x, yMin}, {x, labelY}, {x, yMax}});
        const QColor colour = marks[i].kind == TrendHistory::MarkKind::start ? QColor(Qt::darkGreen)
                                                                             : QColor(Qt::darkGray);
        QPen pen(colour);
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        // The label format has no placeholder, so every point would show the mark's name; the two
        // ends are switched off just below.
        line->setPointLabelsFormat(markText(marks[i]));
        line->setPointLabelsColor(colour);
        line->setPointLabelsClipping(false);
        line->setPointLabelsVisible(true);
        line->setPointConfiguration(0, QXYSeries::PointConfiguration::LabelVisibility, false);
        line->setPointConfiguration(2, QXYSeries::PointConfiguration::LabelVisibility, false);
        line->setVisible(true);
    }
    // Lines left over from an earlier draw with more marks are hidden.
    for (qsizetype i = qsizetype(marks.size()); i < plot.markLines.size(); ++i)
        plot.markLines[i]->setVisible(false);
    // Done for every line on each draw, since setVisible(true) above brings a line's legend marker
    // back.
    for (QLineSeries* line : plot.markLines)
        hideFromLegend(plot, line);
}

QLineSeries* TrendsWindow::markLine(Plot& plot, int index)
{
    if (index < plot.markLines.size())
        return plot.markLines[index];
    QLineSeries* line =
        addSeries(plot, QStringLiteral("%1_mark_%2").arg(plot.view->objectName()).arg(index));
    plot.markLines.append(line);
    return line;
}

QString TrendsWindow::suggestedImageName(const QString& model, const QDateTime& at)
{
    QString base;
    // Only letters, digits, '-', '_' and '.' are kept; spaces and path separators are dropped. An
    // all-dropped or empty model falls back to "trends".
    for (const QChar c : model.trimmed()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.')
            base += c;
    }
    if (base.isEmpty())
        base = QStringLiteral("trends");
    return QStringLiteral("%1_%2.png").arg(base, at.toString(QStringLiteral("yyyy-MM-dd_hh-mm")));
}

QImage TrendsWindow::picture(const QString& model, const QDateTime& at)
{
    QString title = programText(ProgramText::TrendsTitle);
    // The dash and model are added only when a model is known.
    if (!model.isEmpty())
        title += QStringLiteral(" – ") + model;
    // Only the chart area is grabbed, not the control row above it.
    return headed(chartArea->grab().toImage(), title,
                  programText(ProgramText::TrendsImageDate)
                      .arg(at.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
}

// The charts as they stand, headed by their title and date, as one PNG written whole or not at
// all. The dialog proposes the program's folder and a name that tells the pictures apart.
void TrendsWindow::saveImage()
{
    // Either callback may be missing; then the model is empty and the time comes from the system
    // clock.
    const QString model = pictureSettings.outdoorModel ? pictureSettings.outdoorModel() : QString();
    const QDateTime at = pictureSettings.now ? pictureSettings.now() : QDateTime::currentDateTime();
    const QString title = programText(ProgramText::TrendsSaveImage);
    const std::optional<QString> chosen =
        prompts.saveFileName(this, title, programText(ProgramText::TrendsPngFilter),
                             pictureSettings.folder + suggestedImageName(model, at));
    // A cancelled dialog or an empty name writes nothing and shows nothing.
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // The case-insensitive check keeps a typed ".PNG" as it is instead of doubling the extension.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // Redrawn first, so the picture shows the data as of now rather than as of the last timer
    // tick.
    refresh();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // The PNG is encoded into memory first; if encoding fails, no file is touched and the failure
    // is reported with the target path.
    if (!picture(model, at).save(&buffer, "PNG"))
        error = SettingsFiles::saveFailure(path, programText(ProgramText::TrendsPictureFailed));
    else
        SettingsFiles::writeFile(path, bytes, &error);
    if (!error.isEmpty()) {
        prompts.errorMessage(this, error, title);
        return;
    }
    prompts.message(this,
                    programText(ProgramText::TrendsImageSaved).arg(QDir::toNativeSeparators(path)),
                    title);
}

void TrendsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Drawn before the timer starts, so the window opens with current curves instead of waiting a
    // whole interval.
    refresh();
    tmrRefresh.start();
}

void TrendsWindow::hideEvent(QHideEvent* event)
{
    // Stopped while hidden, so a closed window spends no time redrawing.
    tmrRefresh.stop();
    QWidget::hideEvent(event);
}

} // namespace kz
