#pragma once

#include "live/MonitorTexts.h"
#include "ui/DisplayColour.h"

#include <QWidget>

#include <array>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kz {

class ClickableLabel;
class LinkIndicators;
class Prompts;
class RawDataWindow;
struct FrameStore;

// The engineer's test screen, a window of its own: every field of the received frames in small
// Chinese-captioned boxes, the unit lamps, the link indicators, the command buttons and the
// protected view of the raw indoor bytes. It is made only when first shown. The texts come
// ready-made from MonitorTexts; the frame store gives the layout and the raw bytes.
class EngineeringMonitor : public QWidget {
    Q_OBJECT
public:
    static constexpr int outdoorBoxCount = MonitorTexts::outdoorBoxCount;
    static constexpr int indoorBoxCount = MonitorTexts::indoorBoxCount;
    static constexpr int unitCount = MonitorTexts::unitCount;
    // Where the colour and font dialogs open, in twips from the main window's corner.
    static constexpr QPoint colourDialogPlace{6000, 3200};
    static constexpr QPoint fontDialogPlace{4200, 2200};

    EngineeringMonitor(const FrameStore& store, Prompts& prompts, QWidget* parent = nullptr);

    // The lists show the port and the fan's pulses in force; nothing is reported as chosen.
    void showChoices(int portListPosition, int fanPulses);
    RawDataWindow* rawDataWindow() const { return InDoorDataDisp; }

    // The link's status box, progress bar and checksum box show what the indicators decide,
    // from now on.
    void followIndicators(const LinkIndicators& indicators);

public slots:
    void setCommStatusText(const QString& text);
    void setCommStatusColour(kz::DisplayColour colour);
    void setProgressMaximum(int maximum);
    void setProgressValue(int value);
    void showChecksum(bool good);
    void showTimeOfDay(const QString& text);

    // Copies what changed since the last copy into the boxes, lamps and captions.
    void showTexts(const kz::MonitorTexts& texts);
    // After a good frame: the raw view follows the status bytes of type 2 and the sensor bytes
    // of type 3 while it is open.
    void refreshRawData(int frameType);

    // The command buttons' handlers.
    void Clear_Cmd_Click();
    void Color_Cmd_Click();
    void Font_Cmd_Click();
    void LookInDoor_Cmd_Click();

signals:
    void startRequested();
    void pauseRequested();
    void quitRequested();
    void portListChosen(int position);
    void fanPulsesChosen(int pulses);
    // A click on unit label i: the details of that unit are wanted.
    void unitChosen(int unit);
    // The clear command emptied the boxes; what the texts hold is to be emptied as well.
    void screenCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBoxes();
    void buildStatusFrame(QGridLayout* grid);
    void buildFreqFrame(QGridLayout* grid);
    void buildOutDoorTempFrame(QGridLayout* grid);
    void buildMachRegFrame(QGridLayout* grid);
    void buildModuleFrame(QGridLayout* grid);
    void buildInDoorFrame(QGridLayout* grid);
    void buildUnitFrames(QGridLayout* grid);
    void buildLinkRow(QGridLayout* grid);
    void buildCommandRow(QGridLayout* grid);
    void connectCommands();
    QGroupBox* boxFrame(const QString& name, const QString& title,
                        std::initializer_list<int> outdoor, std::initializer_list<int> indoor,
                        int pairsPerRow);

    void writeAll(const MonitorTexts& texts);
    void showLamp(int unit, MonitorTexts::Lamp lamp);
    void styleOneBox(QLineEdit* box);
    int lastOutdoorBox() const;
    QWidget* mainWindow();

    const FrameStore& store;
    Prompts& prompts;
    MonitorTexts shown; // what the boxes were last given

    std::array<QLineEdit*, outdoorBoxCount> Text1{};
    std::array<QLineEdit*, outdoorBoxCount> Text2{};
    std::array<QLineEdit*, indoorBoxCount> Text3{};
    std::array<QLineEdit*, indoorBoxCount> Text4{};
    std::array<QWidget*, unitCount> Shape1{};
    std::array<ClickableLabel*, unitCount> Label1{};
    QGroupBox* FreqFrm = nullptr;
    QGroupBox* StatusFrm = nullptr;
    QGroupBox* OutDoorTempFrm = nullptr;
    QGroupBox* ModuleFrm = nullptr;
    QGroupBox* InDoorFrm = nullptr;
    QGroupBox* UnitInDoorFrm = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* MachRegFrm = nullptr;

    QLineEdit* CommStatusTxT = nullptr;
    QProgressBar* VavleOutSetBar = nullptr;
    QPushButton* Start_Cmd = nullptr;
    QPushButton* Pause_Cmd = nullptr;
    QPushButton* Quit_Cmd = nullptr;
    QPushButton* Clear_Cmd = nullptr;
    QPushButton* Color_Cmd = nullptr;
    QPushButton* Font_Cmd = nullptr;
    QPushButton* LookInDoor_Cmd = nullptr;
    QPushButton* cmdCurve = nullptr;
    QLineEdit* CommPortSelTxT = nullptr;
    QComboBox* Combo1 = nullptr; // port list "Com1".."Com16"
    QLineEdit* txtFanFeedNum = nullptr;
    QComboBox* Combo2 = nullptr; // fan feedback pulses "4", "8", "12"
    RawDataWindow* InDoorDataDisp = nullptr;
};

} // namespace kz
