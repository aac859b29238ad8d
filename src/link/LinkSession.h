#pragma once

#include "link/FrameReceiver.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace kz {

class SerialPort;

// Port control: which port, start, pause, the receive handler and the receive watchdog Timer2.
// Bytes go to the frame receiver; what the indicators make of all this is the presenter's
// business (LinkIndicators), told through the signals below.
class LinkSession : public QObject {
    Q_OBJECT
public:
    static constexpr int watchdogMs = 1000;

    LinkSession(SerialPort& port, FrameReceiver& receiver, QObject* parent = nullptr);

    SerialPort& serialPort() { return port; }
    QTimer& watchdog() { return Timer2; }
    int checkedPortItem() const { return portItem; }
    // Where received bytes go once counted; the receiver unless set (the session's test clock
    // feeds it in pieces of its own).
    void setSink(std::function<void(const QByteArray&)> sink) { bytesSink = std::move(sink); }

public slots:
    // Menu_Start / Start_Cmd. false when the port could not be opened (portError was sent).
    bool start();
    // Opens the port again after the device came back, without a message when it fails: the
    // watcher simply tries again. Sends reconnected() when the port is open again.
    bool reopen();
    // Pause_Cmd: closes an open port; nothing when closed.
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
    // Bytes from any source, handled as the port's are: counted, watched for, passed on.
    void takeBytes(const QByteArray& bytes);

signals:
    void started();
    void paused();
    // The port could not be opened: the message for the engineer, cause and cure included.
    void portError(const QString& text);
    // The port menu's check mark moves from one item to another.
    void portItemChanged(int previousItem, int item);
    void bytesArrived();
    // The same batch, for whoever keeps a copy of the line (the recorder).
    void bytesReceived(const QByteArray& bytes);
    void bytesCounted(int count);
    void reconnected(const QString& port);
    // The line was silent for a whole watchdog period.
    void lineSilent();
    // The device went away while receiving; the text says what happened.
    void connectionLost(const QString& text);

private:
    void deviceLost();
    bool openPort();

    SerialPort& port;
    FrameReceiver& frameReceiver;
    QTimer Timer2;
    int portItem = 1;
    std::function<void(const QByteArray&)> bytesSink;
};

} // namespace kz
