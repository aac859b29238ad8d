#pragma once

#include "history/TrendHistory.h"
#include "lang/ProgramTexts.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QImage;
class QLabel;
class QPushButton;
class QLineSeries;
class QValueAxis;

namespace kz {

class Prompts;

// What a saved picture of the trends is named, headed and placed by.
struct TrendsPicture {
    QString folder;                        // where the save dialog opens, ending in "/"
    std::function<QString()> outdoorModel; // the planned outdoor model; "" when none is known
    std::function<QDateTime()> now;        // the date drawn on the picture and in its name
};

// The trend plots: the outdoor temperatures, the two pressures, the running frequency and each
// connected indoor unit's Tai and Tm over the last 10, 30 or 60 minutes, with the system test's
// start and sample times as vertical lines. It only reads the history. It redraws when the curves
// have moved by about a pixel (once a second over 10 minutes, less often over an hour, never
// more often than once a second) and not at all while hidden, so a fast feed costs the window
// nothing and a slow one little. Each curve keeps its colour in its plot; where the line was
// down the curve breaks rather than bridge the silence.
class TrendsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 1000;
    static constexpr int longestRefreshIntervalMs = 10000;
    static constexpr int spanMinutes[] = {10, 30, 60};

    using Clock = std::function<std::int64_t()>;

    // clock: the one the history's samples and marks are taken on, in milliseconds.
    TrendsWindow(const TrendHistory& history, Clock clock, Prompts& prompts, TrendsPicture picture,
                 QWidget* parent = nullptr);

    // "<model>_yyyy-MM-dd_hh-mm.png", or "trends_..." without a model; characters a file name
    // cannot hold are left out of the model.
    static QString suggestedImageName(const QString& model, const QDateTime& at);

    std::int64_t nowMs() const { return clock(); }
    int spanMinutesShown() const;
    // How long the curves take to move by a pixel of the narrowest plot, within the bounds above.
    int refreshIntervalFor(std::int64_t spanMs) const;
    QTimer& refreshTimer() { return tmrRefresh; }

public slots:
    void refresh();
    void saveImage();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // One channel's curve: the series the legend names, and one more series for each further
    // run after a gap, drawn alike and left out of the legend. All are kept and reused.
    struct Curve {
        int channel = 0;
        QColor colour;
        QLineSeries* series = nullptr;
        QList<QLineSeries*> runs;
    };
    // One chart and the channels it draws; the mark lines are kept and reused between redraws.
    struct Plot {
        QChartView* view = nullptr;
        QValueAxis* xAxis = nullptr;
        QValueAxis* yAxis = nullptr;
        ProgramText title{};
        double finestStep = 1; // the finest resolution of its channels' values
        std::vector<Curve> curves;
        QList<QLineSeries*> markLines;
    };

    QWidget* buildControls();
    // The texts of the language in force; again whenever it changes.
    void applyTexts();
    Plot makePlot(const QString& name, ProgramText title, const QString& yTitle,
                  const std::vector<int>& channels);
    void drawPlot(Plot& plot, std::int64_t now, std::int64_t spanMs);
    void drawCurve(Plot& plot, Curve& curve, const std::vector<TrendHistory::Point>& points,
                   std::int64_t now);
    void drawMarks(Plot& plot, const std::vector<TrendHistory::Mark>& marks, std::int64_t now,
                   double yMin, double yMax);
    QLineSeries* addSeries(Plot& plot, const QString& name);
    QLineSeries* runSeries(Plot& plot, Curve& curve, int index);
    QLineSeries* markLine(Plot& plot, int index);
    void hideFromLegend(const Plot& plot, QLineSeries* series);
    QImage picture(const QString& model, const QDateTime& at);

    const TrendHistory& history;
    Prompts& prompts;
    Clock clock;
    TrendsPicture pictureSettings;
    QTimer tmrRefresh;
    QLabel* lblTrendSpan = nullptr;
    QComboBox* cmbTrendSpan = nullptr;
    QPushButton* cmdSaveImage = nullptr;
    QWidget* chartArea = nullptr;
    std::vector<Plot> plots;
};

} // namespace kz
