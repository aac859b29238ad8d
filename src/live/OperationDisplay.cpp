#include "live/OperationDisplay.h"

#include "live/DiagnosticTexts.h"
#include "live/LiveRecord.h"

#include <QLatin1String>

#include <cstdlib>

namespace kz {

namespace {

// Every fractional value on this tab is an integer count of a fixed step (kPa, 0.1 HP, 0.2 A),
// so it is formatted from the integer itself: no binary rounding, no locale decimal comma, and
// a sign only where the value really is below zero.
QString fixedPoint(long long units, int decimals)
{
    long long divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const long long magnitude = std::llabs(units);
    QString text = units < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / divisor);
    text += QLatin1Char('.');
    text += QString::number(magnitude % divisor).rightJustified(decimals, QLatin1Char('0'));
    return text;
}

// "##0.000" of kPa / 1000.
QString pressureText(int kPa)
{
    return fixedPoint(kPa, 3);
}

// "###0.0" of a value counted in 0.2 A steps.
QString currentText(int fifthsOfAmpere)
{
    return fixedPoint(static_cast<long long>(fifthsOfAmpere) * 2, 1);
}

QString onOffText(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

DisplayColour activeColour(bool active)
{
    return active ? DisplayColour::Green : DisplayColour::Idle;
}

DisplayColour lampColour(bool on)
{
    return on ? DisplayColour::Green : DisplayColour::LampOff;
}

QChar unitLetter(int row)
{
    return QChar(u'A' + (row - 1));
}

} // namespace

void OperationDisplay::showIndoorRow(int row, const IndoorRecord& unit,
                                     const DiagnosticTexts& texts, OperationSink& sink)
{
    auto& diagShown = DiagShown[static_cast<std::size_t>(row - 1)];
    auto& pcodeShown = PcodeShown[static_cast<std::size_t>(row - 1)];
    bool& dimmed = dimmedShown[static_cast<std::size_t>(row - 1)];
    const QString cells[] = {
        fixedPoint(unit.HP, 1),      indoorModeText(unit.RunMode), QString::number(unit.Tset),
        QString::number(unit.Tai),   QString::number(unit.Tc1),    QString::number(unit.Tc2),
        QString::number(unit.Tm),    QString::number(unit.PMVtar), QString::number(unit.PMVrun),
        fanSpeedText(unit.FanSpeed), QString::number(unit.Pcode),  QString::number(unit.DiagCode),
    };
    int column = 1;
    for (const QString& text : cells)
        sink.setIndoorCell(row, column++, text);

    // Colours and the line under the grid are drawn only on a change: the grid moves its current
    // cell to every cell that gets a colour, and doing that on each frame would keep dragging the
    // user's selection away.
    if (unit.DiagCode != diagShown) {
        if (unit.DiagCode != 0) {
            sink.setIndoorCellBackground(row, 12, DisplayColour::Red);
            sink.setIndoorDiagLine(row,
                                   QStringLiteral("Unit ") + unitLetter(row) + QLatin1Char(':') +
                                       texts.indoorText(unit.DiagCode),
                                   DisplayColour::Red, DisplayColour::White);
        } else {
            sink.setIndoorCellBackground(row, 12, DisplayColour::White);
            sink.setIndoorDiagLine(row, normalDiagLine(row), DisplayColour::ButtonFace,
                                   DisplayColour::Black);
        }
        diagShown = unit.DiagCode;
    }

    if (unit.Pcode != pcodeShown) {
        sink.setIndoorCellBackground(
            row, 0, unit.Pcode != 0 ? DisplayColour::Green : DisplayColour::ButtonFace);
        pcodeShown = unit.Pcode;
    }

    if (isAbsent(unit) != dimmed) {
        dimmed = !dimmed;
        sink.setIndoorRowDimmed(row, dimmed);
    }
}

namespace {

// Run modes and fan speeds by their numbers on the wire; the outdoor unit only runs modes 1..3.
constexpr const char* modeNames[] = {nullptr, "Cool", "Heat", "Dry", "Fan", "Auto"};
constexpr const char* fanSpeedNames[] = {nullptr, "Low", "Mid", "High"};

template <std::size_t N>
QString nameOf(const char* const (&names)[N], int value, int last, const char* otherwise)
{
    if (value >= 1 && value <= last && value < static_cast<int>(N))
        return QString::fromLatin1(names[value]);
    return QString::fromLatin1(otherwise);
}

} // namespace

QString OperationDisplay::outdoorModeText(int mode)
{
    return nameOf(modeNames, mode, 3, "Stop");
}

QString OperationDisplay::indoorModeText(int mode)
{
    return nameOf(modeNames, mode, 5, "OFF");
}

QString OperationDisplay::fanSpeedText(int speed)
{
    return nameOf(fanSpeedNames, speed, 3, "Auto");
}

QString OperationDisplay::normalDiagLine(int row)
{
    if (row < 1 || row > indoorUnitCount)
        return {};
    // The run of blanks lines the "0" up under the fault texts of the other units; keep it.
    return QStringLiteral("Unit ") + unitLetter(row) +
           QStringLiteral(" Diagnostic Code:                0 - Normal");
}

bool OperationDisplay::isAbsent(const IndoorRecord& unit)
{
    return !unit.UnitOn && unit.Pcode == 0;
}

void OperationDisplay::redrawFaultLines()
{
    for (std::int16_t& shown : DiagShown) {
        if (shown != 0)
            shown = -1;
    }
}

void OperationDisplay::refresh(const LiveRecord& record, const DiagnosticTexts& texts,
                               OperationSink& sink)
{
    sink.setBoxText(0, outdoorModeText(record.outdoorMode));

    // Outside modes 1..3 the pressures are not derived anew, so the last derived ones stand; with
    // the compressor stopped they mean nothing and are hidden.
    const bool running = record.runFreq != 0;
    const QString noPressure = QStringLiteral("---");
    sink.setBoxText(16, running ? pressureText(record.highPressure) : noPressure);
    sink.setBoxText(15, running ? pressureText(record.lowPressure) : noPressure);

    sink.setBoxBackground(0, activeColour(record.outdoorMode != 0));
    sink.setBoxText(1, onOffText(record.forcedRun));
    sink.setBoxBackground(1, activeColour(record.forcedRun));
    sink.setBoxText(2, onOffText(record.ratedRun));
    sink.setBoxBackground(2, activeColour(record.ratedRun));

    const bool outdoorFault = record.outdoorDiagCode != 0;
    sink.setOutdoorError(texts.outdoorText(record.outdoorDiagCode),
                         outdoorFault ? DisplayColour::Red : DisplayColour::ButtonFace,
                         outdoorFault ? DisplayColour::White : DisplayColour::Black);

    sink.setBoxText(6, QString::number(record.outputFreq));
    sink.setBoxText(7, QString::number(record.runFreq));
    sink.setBoxBackground(7, activeColour(running));
    sink.setBoxText(8, record.fanState == 0 ? QStringLiteral("Stop")
                                            : QString::number(record.fanState));

    sink.setLamp(0, lampColour(record.fourWayValve));
    sink.setLamp(1, lampColour(record.sprayValve));
    sink.setLamp(2, lampColour(record.ptcOn));
    sink.setLamp(3, lampColour(record.heaterOn));

    const struct {
        int box;
        std::int16_t value;
    } temperatures[] = {
        {19, record.Tmave}, {18, record.Tc2ave}, {17, record.Td},
        {13, record.Ts},    {12, record.Te},     {5, record.Tao},
        {4, record.Tc},     {14, record.Toci},   {20, record.Fin},
    };
    for (const auto& t : temperatures)
        sink.setBoxText(t.box, QString::number(t.value));
    sink.setBoxText(21, currentText(record.Idc));
    sink.setBoxText(22, currentText(record.Imtr));
    sink.setBoxText(23, QString::number(record.Tc2max));

    for (int row = 1; row <= indoorUnitCount; ++row)
        showIndoorRow(row, record.unit(row), texts, sink);
}

} // namespace kz
