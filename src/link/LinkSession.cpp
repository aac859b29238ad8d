/*
 * Controls when the port opens and closes and runs Timer2, a one-second single-shot watchdog.
 * Every non-empty batch, from the port or passed to takeBytes, is announced, counted and copied
 * out, restarts the watchdog, and then goes to the sink or the frame receiver. When the watchdog
 * runs out, the frame being assembled is dropped and lineSilent is sent. start and reopen share
 * openPort and differ only in how they report.
 */
#include "link/LinkSession.h"

#include "LogCategories.h"
#include "link/PortOpenMessage.h"
#include "link/SerialPort.h"

namespace kz {

LinkSession::LinkSession(SerialPort& port, FrameReceiver& receiver, QObject* parent)
    : QObject(parent), port(port), frameReceiver(receiver)
{
    Timer2.setObjectName(QStringLiteral("Timer2"));
    // Single shot: takeBytes restarts it for each batch, so it fires once, a full period after the
    // last bytes.
    Timer2.setSingleShot(true);
    Timer2.setInterval(watchdogMs);
    connect(&Timer2, &QTimer::timeout, this, &LinkSession::Timer2_Timer);
    connect(&port, &SerialPort::received, this, &LinkSession::receiveEvent);
    connect(&port, &SerialPort::connectionLost, this, &LinkSession::deviceLost);
}

bool LinkSession::start()
{
    if (!openPort()) {
        qCInfo(lcLink) << "start failed:" << port.errorString();
        emit portError(PortOpenMessage::text(port.description(), port.lastOpenError()));
        return false;
    }
    emit started();
    return true;
}

bool LinkSession::reopen()
{
    if (!openPort()) {
        qCDebug(lcLink) << "reopen failed:" << port.errorString();
        return false;
    }
    qCInfo(lcLink) << "reconnected" << port.description();
    emit reconnected(port.description());
    return true;
}

bool LinkSession::openPort()
{
    if (port.isOpen())
        port.close();
    // Clearing and the settings check come before the open; failing settings return false without
    // opening, and the receiver is reset only on the way to an actual open.
    port.clearInput();
    if (!port.setSettings(SerialPort::lineSettings))
        return false;
    // Drops any frame cut off by an earlier close, so bytes from the new open do not continue it.
    frameReceiver.resetToIdle();
    return port.open();
}

void LinkSession::pause()
{
    if (!port.isOpen())
        return;
    port.close();
    // Stopping the watchdog keeps lineSilent from following a pause; closePort leaves it running.
    Timer2.stop();
    emit paused();
}

void LinkSession::closePort()
{
    if (port.isOpen())
        port.close();
}

void LinkSession::selectPortByMenu(int item)
{
    // An item outside the port range is ignored: the port stays open and the check mark does not
    // move.
    if (item < SerialPort::firstPort || item > SerialPort::lastPort)
        return;
    closePort();
    const int previous = portItem;
    portItem = item;
    port.setPortNumber(item);
    emit portItemChanged(previous, item);
}

void LinkSession::selectPortByList(int position)
{
    // List positions start at 0, so position 0 is port 1; portItem is not updated, which leaves
    // the menu's check mark where it was.
    const int number = position + 1;
    if (number < SerialPort::firstPort || number > SerialPort::lastPort)
        return;
    closePort();
    port.setPortNumber(number);
}

void LinkSession::receiveEvent()
{
    takeBytes(port.readAll());
}

void LinkSession::takeBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    emit bytesArrived();
    emit bytesReceived(bytes);
    emit bytesCounted(static_cast<int>(bytes.size()));
    // Restarting with each batch means lineSilent comes watchdogMs after the last byte, not after
    // the first.
    Timer2.start(watchdogMs);
    if (bytesSink)
        bytesSink(bytes);
    else
        frameReceiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void LinkSession::Timer2_Timer()
{
    Timer2.stop();
    // Besides going idle, the receiver's byte count is zeroed as well.
    frameReceiver.resetOnTimeout();
    emit lineSilent();
}

void LinkSession::deviceLost()
{
    // The watchdog still runs out a second after the last bytes and shows the line as silent;
    // the values on screen stay. Start opens the port again once the device is back.
    emit connectionLost(port.errorString());
}

} // namespace kz
