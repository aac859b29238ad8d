/*
 * Turns what the session and receiver report into indicator state. Each private setter stores its
 * value in the Boxes snapshot and then emits the matching signal, so boxes() always holds what was
 * last sent and a window that opens late can catch up. Idle means an empty bar with yellow waiting
 * text, while arriving bytes switch the status box to green receiving text.
 */
#include "link/LinkIndicators.h"
#include "lang/ProgramTexts.h"

namespace kz {

void LinkIndicators::showInitialState()
{
    showWaiting();
    // The bar's maximum changes only here and in frameBegun, so after a frame the bar keeps that
    // frame's byte count as its maximum until the next frame begins.
    setProgressMaximum(defaultProgressMaximum);
    setProgress(0);
}

void LinkIndicators::started()
{
    setCommStatusText(waitingText);
    setProgress(0);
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
    setCommStatusText(receivingText);
    setCommStatusColour(DisplayColour::Green);
}

void LinkIndicators::lineSilent()
{
    // Silence marks the checksum box as not good, not as unchecked, so the optional in Boxes holds
    // false from then on.
    setChecksumBox(false);
    showIdle();
}

void LinkIndicators::connectionLost(const QString& reason)
{
    emit statusText(programText(ProgramText::LinkReconnectAndStart).arg(reason));
}

void LinkIndicators::reconnected(const QString& port)
{
    showIdle();
    emit statusText(programText(ProgramText::LinkReconnected).arg(port));
}

void LinkIndicators::frameBegun(int byteCount)
{
    // The bar's maximum becomes the frame's byte count, so frameProgress fills it; a frame of 12
    // bytes is full at a progress of 12.
    setProgressMaximum(byteCount);
}

void LinkIndicators::frameProgress(int count)
{
    setProgress(count);
}

void LinkIndicators::checksumChecked(int /*frameType*/, bool good)
{
    // The box takes any result, but the tab picture changes only for a good checksum; a bad one
    // leaves the previous picture.
    setChecksumBox(good);
    if (good)
        emit operationTabPictureChanged(QStringLiteral("yes"));
}

void LinkIndicators::frameDone()
{
    showIdle();
}

void LinkIndicators::showIdle()
{
    setProgress(0);
    showWaiting();
}

void LinkIndicators::showWaiting()
{
    setCommStatusText(waitingText);
    setCommStatusColour(DisplayColour::Yellow);
}

void LinkIndicators::setCommStatusText(const QString& text)
{
    shown.commStatusText = text;
    emit commStatusText(text);
}

void LinkIndicators::setCommStatusColour(DisplayColour colour)
{
    shown.commStatusColour = colour;
    emit commStatusColour(colour);
}

void LinkIndicators::setProgressMaximum(int maximum)
{
    shown.progressMaximum = maximum;
    emit progressMaximumChanged(maximum);
}

void LinkIndicators::setProgress(int value)
{
    shown.progress = value;
    emit progressChanged(value);
}

void LinkIndicators::setChecksumBox(bool good)
{
    shown.checksumGood = good;
    emit checksumBoxChanged(good);
}

} // namespace kz
