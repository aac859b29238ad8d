/*
 * Registers itself as the receiver's frame listener and turns its callbacks into signals; good
 * frames are stored in the FrameStore and decoded into the live record, and bad ones reset the
 * store to the receiver's layout.
 */
#include "live/LiveFeed.h"

#include "live/LiveTables.h"

namespace kz {

LiveFeed::LiveFeed(FrameReceiver& receiver, QObject* parent)
    : QObject(parent), frameReceiver(receiver)
{
    frameReceiver.setListener(this);
}

LiveFeed::~LiveFeed()
{
    // Unregisters so the receiver is not left pointing at this feed.
    frameReceiver.setListener(nullptr);
}

void LiveFeed::setPulsesPerRevChoice(std::int16_t pulses)
{
    pulsesChoice = pulses;
    // Layout B takes its pulse count from type-3 frames; the choice waits for a switch back to
    // layout A.
    if (!frames.layoutB)
        frames.fanPulsesPerRev = pulses;
}

void LiveFeed::frameStarted(int byteCount)
{
    emit frameBegun(byteCount);
}

void LiveFeed::bytesStored(int count)
{
    emit frameProgress(count);
}

void LiveFeed::frameCompleted(const CompletedFrame& frame)
{
    if (frame.good)
        acceptFrame(frame);
    else
        rejectFrame(frame);
    emit frameDone(frame.type, frame.good);
}

void LiveFeed::acceptFrame(const CompletedFrame& frame)
{
    emit checksumChecked(frame.type, true);
    emit showRecord();
    emit testStartCheck();
    frames.storeFrame(frame.type, frame.data);
    const DecodeEffects effects = FrameDecoders::decode(frame.type, frames, liveRecord);
    updatePressures(liveRecord);
    emit decoded(frame.type, effects);
}

void LiveFeed::rejectFrame(const CompletedFrame& frame)
{
    emit checksumChecked(frame.type, false);
    frames.switchLayout(frameReceiver.layoutB(), pulsesChoice);
    emit layoutChanged(frames.layoutB);
}

} // namespace kz
