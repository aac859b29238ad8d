#include "link/LinkSession.h"

#include "link/SerialPort.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSession, "kz.link.session")

namespace kz {

LinkSession::LinkSession(SerialPort& port, LiveRecord& record, LinkView& view, QObject* parent)
    : QObject(parent), port(port), view(view), frameReceiver(record, this)
{
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setSingleShot(true);
    Timer2.setInterval(watchdogMs);
    connect(&Timer2, &QTimer::timeout, this, &LinkSession::Timer2_Timer);
    connect(&port, &SerialPort::received, this, &LinkSession::receiveEvent);
    connect(&port, &SerialPort::connectionLost, this, &LinkSession::connectionLost);
}

bool LinkSession::start()
{
    if (port.isOpen())
        port.close();
    port.clearInput();
    if (!port.setSettings(SerialPort::lineSettings)) {
        view.showPortError(port.errorString());
        return false;
    }
    frameReceiver.resetToIdle();
    if (!port.open()) {
        qCInfo(lcSession) << "start failed:" << port.errorString();
        view.showPortError(port.errorString());
        return false;
    }
    view.setCommStatusText(waitingText);
    view.setProgressValue(0);
    view.showOperationTab();
    view.setStatusText(QStringLiteral("Test running start"));
    return true;
}

void LinkSession::pause()
{
    if (!port.isOpen())
        return;
    port.close();
    Timer2.stop();
    view.setCommStatusText(waitingText);
    view.setProgressValue(0);
    view.setCommStatusColour(DisplayColour::Yellow);
}

void LinkSession::closePort()
{
    if (port.isOpen())
        port.close();
}

void LinkSession::selectPortByMenu(int item)
{
    if (item < SerialPort::firstPort || item > SerialPort::lastPort)
        return;
    closePort();
    view.setPortItemChecked(checkedPortItem, false);
    view.setPortItemChecked(item, true);
    checkedPortItem = item;
    port.setPortNumber(item);
    view.setStatusText(QStringLiteral("CommPort Selection: COM") + QString::number(item));
}

void LinkSession::selectPortByList(int position)
{
    const int number = position + 1;
    if (number < SerialPort::firstPort || number > SerialPort::lastPort)
        return;
    closePort();
    comboPortText = QString::number(number);
    port.setPortNumber(number);
}

void LinkSession::receiveEvent()
{
    const QByteArray bytes = port.readAll();
    if (bytes.isEmpty())
        return;
    view.setCommStatusText(receivingText);
    view.setCommStatusColour(DisplayColour::Green);
    Timer2.start(watchdogMs);
    frameReceiver.feed(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void LinkSession::Timer2_Timer()
{
    Timer2.stop();
    frameReceiver.resetOnTimeout();
    view.setChecksumBox(false);
    view.setProgressValue(0);
    showWaiting();
}

void LinkSession::connectionLost()
{
    // The watchdog still runs out a second after the last bytes and shows the line as silent;
    // the values on screen stay. Start opens the port again once the device is back.
    view.setStatusText(port.errorString() + QStringLiteral(". Reconnect it and press Start."));
}

void LinkSession::progressMaximumChanged(int maximum)
{
    view.setProgressMaximum(maximum);
}

void LinkSession::progressChanged(int value)
{
    view.setProgressValue(value);
}

void LinkSession::checksumGood(int /*frameType*/)
{
    view.setChecksumBox(true);
    view.setOperationTabPicture(QStringLiteral("yes"));
}

void LinkSession::displayBeforeDecode()
{
    view.systemDisplay();
}

void LinkSession::testStartCheck()
{
    view.testStartCheck();
}

void LinkSession::frameDecoded(int frameType, const DecodeEffects& effects)
{
    view.frameDecoded(frameType, effects);
}

void LinkSession::checksumBad(int /*frameType*/)
{
    view.setChecksumBox(false);
}

void LinkSession::frameCompleted()
{
    view.setProgressValue(0);
    showWaiting();
}

void LinkSession::showWaiting()
{
    view.setCommStatusText(waitingText);
    view.setCommStatusColour(DisplayColour::Yellow);
}

} // namespace kz
