#pragma once

#include "link/SystemSize.h"
#include "ui/DisplayColour.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kz {

struct IndoorRecord;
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
    // Row of mshfIndoorData drawn in a dimmed text colour (true) or the normal one: the values of
    // a unit that is not connected come from empty bytes (Tset 16, Tai -64) and were never
    // measured. Rows start undimmed; a sink without dimming may ignore the call.
    virtual void setIndoorRowDimmed(int /*row*/, bool /*dimmed*/) {}
};

// mySystemDisplay: draws the live record on the operation tab. An indoor unit's diagnostic line
// and cell colours are redrawn only when its code changed since the last draw; the display
// remembers what it drew itself.
class OperationDisplay {
public:
    void refresh(const LiveRecord& record, const DiagnosticTexts& texts, OperationSink& sink);

    // A new language brings its own "Normal" lines; the lines of units shown in fault are drawn
    // again at the next refresh so that a fault never reads as normal.
    void redrawFaultLines();

    // "Cool", "Heat", "Dry", "Stop" for the outdoor mode; indoor run modes add "Fan", "Auto",
    // "OFF".
    static QString outdoorModeText(int mode);
    static QString indoorModeText(int mode);
    static QString fanSpeedText(int speed);
    // The line shown under the grid for a unit without a fault.
    static QString normalDiagLine(int row);
    // A unit that is neither switched on nor asking for capacity is taken as not connected.
    static bool isAbsent(const IndoorRecord& unit);

private:
    void showIndoorRow(int row, const IndoorRecord& unit, const DiagnosticTexts& texts,
                       OperationSink& sink);

    // What the lines and colours under and in the grid show, by unit (index 0 is Unit A).
    std::array<std::int16_t, indoorUnitCount> DiagShown{};
    std::array<std::int16_t, indoorUnitCount> PcodeShown{};
    std::array<bool, indoorUnitCount> dimmedShown{};
};

} // namespace kz
