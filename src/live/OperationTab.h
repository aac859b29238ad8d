#pragma once

#include "live/OperationDisplay.h"

#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kz {

class ClickableLabel;
class FlexGrid;

// Tab 1 of the main window: the outdoor boxes and lamps, the outdoor diagnostic line, the indoor
// grid with its diagnostic lines, the clocks and the test conclusion. It only shows what the
// operation display and the clock tell it.
class OperationTab : public QWidget, public OperationSink {
    Q_OBJECT
public:
    static constexpr int boxCount = 24;
    static inline const QString columnFormat = QStringLiteral(
        "^|^HP        |^RunMode|^Tset     |^Tai      |^Tc1      |^Tc2     |^Tm       |^PMVtar "
        "|^PMVrun|^FanSpeed|^Pcode   |^DiagCode    ");
    static inline const QString rowFormat =
        QStringLiteral("^;IndoorID|Unit A|Unit B|Unit C|Unit D|Unit E");

    explicit OperationTab(QWidget* parent = nullptr);

    // The grid's header from the two format strings (a set-up step of the main window).
    void applyGridHeader();

    // OperationSink
    void setBoxText(int index, const QString& text) override;
    void setBoxBackground(int index, DisplayColour colour) override;
    void setLamp(int index, DisplayColour colour) override;
    void setOutdoorError(const QString& caption, DisplayColour background,
                         DisplayColour text) override;
    void setIndoorCell(int row, int column, const QString& text) override;
    void setIndoorCellBackground(int row, int column, DisplayColour colour) override;
    void setIndoorDiagLine(int row, const QString& caption, DisplayColour background,
                           DisplayColour text) override;

    FlexGrid* mshfIndoorData;
    ClickableLabel* lblSysTemClock_1;
    QLabel* lblDefrostTime;
    QLabel* lblOperationConlusion_0;
    ClickableLabel* lblClickHere;

signals:
    void abbreviationLinkClicked();

private:
    std::array<QLineEdit*, boxCount> txtOutdoorDisp{};
    std::array<QWidget*, 4> shpOutput{};
    QLabel* lblOutdoorErrCode;
    std::array<QLabel*, 6> lblIndoorErrCode{}; // 1..5
};

} // namespace kz
