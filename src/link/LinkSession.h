#pragma once

#include "link/FrameReceiver.h"
#include "ui/DisplayColour.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace kz {

class SerialPort;
struct LiveRecord;

// What the serial link shows and asks of the main window. The window implements it with its
// indicators (CommStatusTxT, VavleOutSetBar, the checksum box, the tabs, the status bar).
class LinkView {
public:
    virtual ~LinkView() = default;

    virtual void setCommStatusText(const QString& text) = 0;
    virtual void setCommStatusColour(DisplayColour colour) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0; // 0 is the bar's minimum
    virtual void setChecksumBox(bool good) = 0;
    virtual void setOperationTabPicture(const QString& key) = 0;
    virtual void showOperationTab() = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void showPortError(const QString& text) = 0;
    virtual void setPortItemChecked(int item, bool checked) = 0;

    // The order of work on a good frame: systemDisplay (the record as the earlier frames left
    // it), testStartCheck, then the frame is stored and decoded and frameDecoded follows.
    virtual void systemDisplay() = 0;
    virtual void testStartCheck() {}
    virtual void frameDecoded(int /*frameType*/, const DecodeEffects& /*effects*/) {}
};

// The serial link as the window drives it: port choice, start, pause, the receive handler and
// the receive watchdog Timer2. Owns the frame receiver; the port and the view belong to the
// window.
class LinkSession : public QObject, private FrameObserver {
    Q_OBJECT
public:
    static inline const QString waitingText = QStringLiteral("等待中");
    static inline const QString receivingText = QStringLiteral("接收中");
    static constexpr int watchdogMs = 1000;

    LinkSession(SerialPort& port, LiveRecord& record, LinkView& view, QObject* parent = nullptr);

    FrameReceiver& receiver() { return frameReceiver; }
    SerialPort& serialPort() { return port; }
    QTimer& watchdog() { return Timer2; }

    int checkedPortItem = 1; // the port menu item carrying the check mark
    QString comboPortText = QStringLiteral("1");

public slots:
    // Menu_Start / Start_Cmd. false when the port could not be opened (the view was told).
    bool start();
    // Pause_Cmd: closes an open port and resets the indicators; nothing when closed.
    void pause();
    // Closes the port if it is open, leaving timers and indicators alone (Menu_Pause, quit).
    void closePort();
    // The port menu, items 1..16.
    void selectPortByMenu(int item);
    // The engineering monitor's port list, positions 0..15; the menu is left as it is.
    void selectPortByList(int position);

    // Receive event and watchdog tick; public so tests can drive them without waiting.
    void receiveEvent();
    void Timer2_Timer();

private:
    void connectionLost();

    // FrameObserver
    void progressMaximumChanged(int maximum) override;
    void progressChanged(int value) override;
    void checksumGood(int frameType) override;
    void displayBeforeDecode() override;
    void testStartCheck() override;
    void frameDecoded(int frameType, const DecodeEffects& effects) override;
    void checksumBad(int frameType) override;
    void frameCompleted() override;

    void showWaiting();

    SerialPort& port;
    LinkView& view;
    FrameReceiver frameReceiver;
    QTimer Timer2;
};

} // namespace kz
