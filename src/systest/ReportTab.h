#pragma once

#include "systest/ReportGridModel.h"
#include "ui/DisplayColour.h"

#include <QWidget>

class QLabel;

namespace kz {

class FlexGrid;
class SystemClockRow;

// Tab 2: the test report. Shows the report grid's model, the test conclusion and the compressor
// clock.
class ReportTab : public QWidget {
    Q_OBJECT
public:
    explicit ReportTab(QWidget* parent = nullptr);

    FlexGrid& reportGrid() { return *mshfReport; }
    // The report tools sit under the grid; the window brings them, since they belong to the
    // report export and not to the test.
    void setToolBox(QWidget* tools);

public slots:
    // Copies the whole model into the grid with one repaint.
    void showGrid(const kz::ReportGridModel& model);
    void showConclusion(const QString& text, kz::DisplayColour colour);
    void showClock(const QString& compressor);

signals:
    void systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);

private:
    void buildNotes(QLayout* layout);
    void applyLayout(const ReportGridModel& model);

    FlexGrid* mshfReport;
    QLayout* toolRow;
    QLabel* lblOperationConlusion_1;
    SystemClockRow* clockRow;
    // Row 0 and column 0 as last laid out; a change of language changes them.
    QStringList laidOutHeaders;
};

} // namespace kz
