#pragma once

#include "link/FrameReceiver.h"
#include "live/FrameDecoders.h"
#include "live/FrameStore.h"
#include "live/LiveRecord.h"

#include <QObject>

#include <cstdint>

namespace kz {

// The order of work for every frame the receiver completes, in one place. For a good frame: the
// checksum is reported, the views show the record as it stands (the frames before this one), the
// test start check runs, then the frame is stored and decoded, the pressures are derived, and
// "decoded" tells whoever follows the record. A bad frame switches the layout. The receiver only
// frames bytes; everything that gives them meaning starts here.
class LiveFeed : public QObject, private FrameListener {
    Q_OBJECT
public:
    explicit LiveFeed(FrameReceiver& receiver, QObject* parent = nullptr);
    ~LiveFeed() override;

    const LiveRecord& record() const { return liveRecord; }
    const FrameStore& store() const { return frames; }
    FrameReceiver& receiver() { return frameReceiver; }

    // The engineer's choice of fan feedback pulses per revolution; used in layout A.
    void setPulsesPerRevChoice(std::int16_t pulses);
    std::int16_t pulsesPerRevChoice() const { return pulsesChoice; }

    // The system test's demo mode writes its canned values here; tests start from a known record.
    LiveRecord& writableRecord() { return liveRecord; }

signals:
    // A head was accepted and this many bytes are to follow; then the count so far, per batch.
    void frameBegun(int byteCount);
    void frameProgress(int count);
    void checksumChecked(int frameType, bool good);
    // The record as it stands, before this frame is decoded.
    void showRecord();
    // Where the timed system test decides whether to start.
    void testStartCheck();
    void decoded(int frameType, kz::DecodeEffects effects);
    void layoutChanged(bool layoutB);
    // Any frame, good or bad, after all of the above: reception is idle again.
    void frameDone(int frameType, bool good);

private:
    void frameStarted(int byteCount) override;
    void bytesStored(int count) override;
    void frameCompleted(const CompletedFrame& frame) override;
    void acceptFrame(const CompletedFrame& frame);
    void rejectFrame(const CompletedFrame& frame);

    FrameReceiver& frameReceiver;
    LiveRecord liveRecord;
    FrameStore frames;
    std::int16_t pulsesChoice = FrameStore::defaultPulsesPerRev;
};

} // namespace kz
