#include "link/LinkIndicators.h"

namespace kz {

void LinkIndicators::showInitialState()
{
    showWaiting();
    emit progressMaximumChanged(defaultProgressMaximum);
    emit progressChanged(0);
}

void LinkIndicators::started()
{
    emit commStatusText(waitingText);
    emit progressChanged(0);
    emit operationTabWanted();
    emit statusText(QStringLiteral("Test running start"));
}

void LinkIndicators::paused()
{
    showIdle();
}

void LinkIndicators::testPaused()
{
    emit operationTabPictureChanged(QStringLiteral("error"));
    emit statusText(QStringLiteral("Test running paused"));
}

void LinkIndicators::portItemChanged(int previousItem, int item)
{
    emit portItemChecked(previousItem, false);
    emit portItemChecked(item, true);
    emit statusText(QStringLiteral("CommPort Selection: COM") + QString::number(item));
}

void LinkIndicators::bytesArrived()
{
    emit commStatusText(receivingText);
    emit commStatusColour(DisplayColour::Green);
}

void LinkIndicators::lineSilent()
{
    emit checksumBoxChanged(false);
    showIdle();
}

void LinkIndicators::connectionLost(const QString& reason)
{
    emit statusText(reason + QStringLiteral(". Reconnect it and press Start."));
}

void LinkIndicators::reconnected(const QString& port)
{
    showIdle();
    emit statusText(port + QStringLiteral(": reconnected"));
}

void LinkIndicators::frameBegun(int byteCount)
{
    emit progressMaximumChanged(byteCount);
}

void LinkIndicators::frameProgress(int count)
{
    emit progressChanged(count);
}

void LinkIndicators::checksumChecked(int /*frameType*/, bool good)
{
    emit checksumBoxChanged(good);
    if (good)
        emit operationTabPictureChanged(QStringLiteral("yes"));
}

void LinkIndicators::frameDone()
{
    showIdle();
}

void LinkIndicators::showIdle()
{
    emit progressChanged(0);
    showWaiting();
}

void LinkIndicators::showWaiting()
{
    emit commStatusText(waitingText);
    emit commStatusColour(DisplayColour::Yellow);
}

} // namespace kz
