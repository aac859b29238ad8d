#pragma once

#include "live/OperationDisplay.h"

#include <QWidget>

#include <array>

class QGridLayout;
class QGroupBox;
class QLayout;
class QLabel;
class QLineEdit;

namespace kz {

class ClickableLabel;
class DiagnosticTexts;
class FlexGrid;
class SystemClockRow;
struct LiveRecord;

// Tab 1 of the main window: the outdoor boxes and lamps, the outdoor diagnostic line, the indoor
// grid with its diagnostic lines, the clocks and the test conclusion. It draws the live record
// through the operation display, which decides what each control shows.
class OperationTab : public QWidget, private OperationSink {
    Q_OBJECT
public:
    static constexpr int boxCount = 24;
    static inline const QString columnFormat = QStringLiteral(
        "^|^HP        |^RunMode|^Tset     |^Tai      |^Tc1      |^Tc2     |^Tm       |^PMVtar "
        "|^PMVrun|^FanSpeed|^Pcode   |^DiagCode    ");
    static inline const QString rowFormat =
        QStringLiteral("^;IndoorID|Unit A|Unit B|Unit C|Unit D|Unit E");

    OperationTab(const LiveRecord& record, const DiagnosticTexts& texts, QWidget* parent = nullptr);

    // The grid's header from the two format strings (a set-up step of the main window).
    void applyGridHeader();
    void setIndoorHeaderText(int row, int column, const QString& text);

public slots:
    void showConclusion(const QString& text, kz::DisplayColour colour);
    // mySystemDisplay: the record as it stands.
    void showRecord();
    // Captions were replaced: what depends on the record is drawn again from it, so that no
    // caption of a language file hides a fault on screen.
    void languageApplied();
    void showClocks(const QString& compressor, const QString& defrost);
    // The unit's values grey while they are older than the line's watchdog.
    void setValuesDimmed(bool dimmed);

public:
    bool valuesDimmed() const { return dimmedValues; }

signals:
    void abbreviationLinkClicked();
    void systemClockPressed(int clockIndex, Qt::KeyboardModifiers modifiers);

private:
    QGroupBox* buildSystemFrame();
    QLayout* buildLampRow(QWidget* frame);
    QGroupBox* buildSensorFrame();
    QGroupBox* buildIndoorFrame();
    QLayout* buildDiagLines(QWidget* frame);
    QLayout* buildFooter();
    QWidget* buildDefrostClock();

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
    void setIndoorRowDimmed(int row, bool dimmed) override;

    const LiveRecord& record;
    const DiagnosticTexts& texts;
    OperationDisplay display;

    std::array<QLineEdit*, boxCount> txtOutdoorDisp{};
    std::array<QWidget*, 4> shpOutput{};
    QLabel* lblOutdoorErrCode = nullptr;
    std::array<QLabel*, indoorUnitCount + 1> lblIndoorErrCode{}; // 1..5
    FlexGrid* mshfIndoorData = nullptr;
    SystemClockRow* clockRow = nullptr;
    QLabel* lblDefrostTime = nullptr;
    QLabel* lblOperationConlusion_0 = nullptr;
    ClickableLabel* lblClickHere = nullptr;
    bool dimmedValues = false;
};

} // namespace kz
