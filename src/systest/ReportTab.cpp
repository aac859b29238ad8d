/*
 * Builds the report tab's widgets and mirrors a ReportGridModel into the FlexGrid. showGrid
 * compares row 0 and column 0 with those last laid out, and only when they differ does it reset
 * the grid's format strings. It then writes the changed texts and every body cell's background
 * between turning redraw off and on. The constructor shows a default model, so the grid holds the
 * built-in English layout before any result arrives.
 */
#include "systest/ReportTab.h"

#include "ui/DisplayColours.h"
#include "ui/FlexGrid.h"
#include "ui/LayoutRules.h"
#include "ui/NamedLabel.h"
#include "ui/SystemClockRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kz {

namespace {

QColor cellColour(ReportGridModel::Mark mark)
{
    switch (mark) {
    case ReportGridModel::Mark::red:
        return toQColor(DisplayColour::Red);
    case ReportGridModel::Mark::green:
        return toQColor(DisplayColour::Green);
    case ReportGridModel::Mark::none:
        break;
    }
    // Mark::none gives a default-constructed, invalid QColor.
    return {};
}

QStringList headersOf(const ReportGridModel& model)
{
    // Row 0's nine header cells followed by column 0 of rows 1..37, 46 texts in all; comparing
    // this list is how showGrid notices a change of language.
    QStringList texts;
    for (int c = 0; c < ReportGridModel::columnCount; ++c)
        texts << model.text(0, c);
    for (int r = 1; r < ReportGridModel::rowCount; ++r)
        texts << model.text(r, 0);
    return texts;
}

} // namespace

ReportTab::ReportTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportTab"));
    auto* layout = new QVBoxLayout(this);
    mshfReport = new FlexGrid(this);
    mshfReport->setObjectName(QStringLiteral("mshfReport"));
    mshfReport->setRows(ReportGridModel::rowCount);
    mshfReport->setCols(ReportGridModel::columnCount);
    mshfReport->setMergeCol(0, true);
    layout->addWidget(mshfReport, 1);
    toolRow = new QHBoxLayout;
    layout->addLayout(toolRow);
    buildNotes(layout);
    // A conclusion longer than the tab is wide ends in "…" rather than widening the window.
    lblOperationConlusion_1 =
        namedCaption(QStringLiteral("lblOperationConlusion_1"), QString(), this);
    takeWidthFromLayout(lblOperationConlusion_1);
    layout->addWidget(lblOperationConlusion_1);
    clockRow = new SystemClockRow(2, 25, this);
    clockRow->rowLayout()->addStretch();
    layout->addWidget(clockRow);
    connect(clockRow, &SystemClockRow::clockPressed, this, &ReportTab::systemClockPressed);
    // laidOutHeaders is still empty here, so this first call always runs applyLayout.
    showGrid(ReportGridModel());
}

void ReportTab::setToolBox(QWidget* tools)
{
    toolRow->addWidget(tools);
}

void ReportTab::buildNotes(QLayout* layout)
{
    QLabel* readyNote = namedCaption(
        QStringLiteral("lblOutdoorDisp_50"),
        QStringLiteral("After 20 minutes,system test information could be reported."), this);
    QLabel* ruleNote = namedCaption(
        QStringLiteral("lblOutdoorDisp_51"),
        QStringLiteral(
            "If everything is OK,then show \"OK\";otherwise show \"NO\" and the solution "
            "be showed at the same time."),
        this);
    for (QLabel* note : {readyNote, ruleNote}) {
        takeWidthFromLayout(note);
        layout->addWidget(note);
    }
}

void ReportTab::applyLayout(const ReportGridModel& model)
{
    QStringList columns;
    for (int c = 0; c < ReportGridModel::columnCount; ++c)
        columns << u'^' + (c == 0 ? QString() : model.text(0, c));
    QStringList rows;
    for (int r = 0; r < ReportGridModel::rowCount; ++r)
        rows << model.text(r, 0);
    mshfReport->setFormatString(columns.join(u'|'));
    mshfReport->setFormatString(QStringLiteral("^;") + rows.join(u'|'));
}

void ReportTab::showGrid(const ReportGridModel& model)
{
    mshfReport->setRedraw(false);
    const QStringList headers = headersOf(model);
    if (headers != laidOutHeaders) {
        applyLayout(model);
        laidOutHeaders = headers;
    }
    for (int r = 0; r < ReportGridModel::rowCount; ++r) {
        for (int c = 0; c < ReportGridModel::columnCount; ++c) {
            // Only cells whose text differs are rewritten; the header row and header column keep
            // their backgrounds, since marks are applied only from row 1 and column 1 on.
            if (mshfReport->textMatrix(r, c) != model.text(r, c))
                mshfReport->setTextMatrix(r, c, model.text(r, c));
            if (r > 0 && c > 0)
                mshfReport->setCellBackColor(r, c, cellColour(model.mark(r, c)));
        }
    }
    mshfReport->setRedraw(true);
}

void ReportTab::showConclusion(const QString& text, DisplayColour colour)
{
    lblOperationConlusion_1->setText(text);
    setTextColour(lblOperationConlusion_1, colour);
}

void ReportTab::showClock(const QString& compressor)
{
    clockRow->showTime(compressor);
}

} // namespace kz
