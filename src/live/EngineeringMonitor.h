#pragma once

#include "ui/DisplayColour.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kz {

// The engineer's test screen of the main window, dormant in a normal run: it is never shown,
// but its link indicators and command buttons are live, so their handlers run when used.
class EngineeringMonitor : public QWidget {
    Q_OBJECT
public:
    explicit EngineeringMonitor(QWidget* parent = nullptr);

    // Set-up: port list at Com1 and fan pulses at 12, reported as if chosen.
    void resetChoices();

public slots:
    void setCommStatusText(const QString& text);
    void setCommStatusColour(kz::DisplayColour colour);
    void setProgressMaximum(int maximum);
    void setProgressValue(int value);
    void showChecksum(bool good);
    void showTimeOfDay(const QString& text);

signals:
    void startRequested();
    void pauseRequested();
    void quitRequested();
    void portListChosen(int position);
    void fanPulsesChosen(int pulses);

private:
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
};

} // namespace kz
