#pragma once

#include "ui/DisplayColour.h"

#include <QString>

namespace kz {

struct LiveRecord;
class DiagnosticTexts;

// Where the operation display draws. The operation tab implements it; tests record the calls.
class OperationSink {
public:
    virtual ~OperationSink() = default;

    // txtOutdoorDisp(index)
    virtual void setBoxText(int index, const QString& text) = 0;
    virtual void setBoxBackground(int index, DisplayColour colour) = 0;
    // shpOutput(index), 0..3
    virtual void setLamp(int index, DisplayColour colour) = 0;
    virtual void setOutdoorError(const QString& caption, DisplayColour background,
                                 DisplayColour text) = 0;
    // mshfIndoorData(row, column), rows 1..5
    virtual void setIndoorCell(int row, int column, const QString& text) = 0;
    virtual void setIndoorCellBackground(int row, int column, DisplayColour colour) = 0;
    // lblIndoorErrCode(row), rows 1..5
    virtual void setIndoorDiagLine(int row, const QString& caption, DisplayColour background,
                                   DisplayColour text) = 0;
};

// mySystemDisplay: draws the live record on the operation tab. It derives the pressures first
// (and stores them in the record), and redraws an indoor unit's diagnostic line and cell colours
// only when its code changed since the last draw (DiagShown, PcodeShown).
namespace OperationDisplay {

void refresh(LiveRecord& record, const DiagnosticTexts& texts, OperationSink& sink);

// "Cool", "Heat", "Dry", "Stop" for the outdoor mode; indoor run modes add "Fan", "Auto", "OFF".
QString outdoorModeText(int mode);
QString indoorModeText(int mode);
QString fanSpeedText(int speed);
// The line shown under the grid for a unit without a fault.
QString normalDiagLine(int row);

} // namespace OperationDisplay
} // namespace kz
