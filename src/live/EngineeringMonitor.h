#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kz {

// The engineer's test screen of the main window, dormant in a normal run: it is never shown,
// but its link indicators and command buttons are live, so their handlers run when used. Only
// the controls the serial link needs live here so far; the decode boxes join them later.
class EngineeringMonitor : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultProgressMaximum = 40;

    explicit EngineeringMonitor(QWidget* parent = nullptr);

    QLineEdit* CommStatusTxT;
    QProgressBar* VavleOutSetBar;
    QLineEdit* Text3_20;
    QLineEdit* Text4_20; // current time
    QLineEdit* Text3_21;
    QLineEdit* Text4_21; // checksum box
    QPushButton* Start_Cmd;
    QPushButton* Pause_Cmd;
    QPushButton* Quit_Cmd;
    QLineEdit* CommPortSelTxT;
    QComboBox* Combo1; // port list "Com1".."Com16"
    QLineEdit* txtFanFeedNum;
    QComboBox* Combo2; // fan feedback pulses "4", "8", "12"

    void showChecksum(bool good);

signals:
    void startRequested();
    void pauseRequested();
    void quitRequested();
    void portListChosen(int position);
    void fanPulsesChosen(int pulses);
};

} // namespace kz
