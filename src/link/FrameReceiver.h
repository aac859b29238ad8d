#pragma once

#include "link/FrameFormat.h"
#include "live/FrameDecoders.h"
#include "live/FrameStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kz {

struct LiveRecord;

// Told by the receiver what happens to each byte and frame. The main window turns these into
// indicator changes; tests record them to check the order of work.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;

    // A head was accepted: the progress bar now counts up to this many bytes.
    virtual void progressMaximumChanged(int /*maximum*/) {}
    // After every byte, the number of bytes of the current frame stored so far.
    virtual void progressChanged(int /*value*/) {}

    // A good frame, in this order: checksumGood, displayBeforeDecode (the record still holds
    // the earlier frames), testStartCheck, then the data are stored and frameDecoded follows.
    virtual void checksumGood(int /*frameType*/) {}
    virtual void displayBeforeDecode() {}
    virtual void testStartCheck() {}
    virtual void frameDecoded(int /*frameType*/, const DecodeEffects& /*effects*/) {}

    // A bad frame: checksumBad, then the layout switches and layoutChanged follows.
    virtual void checksumBad(int /*frameType*/) {}
    virtual void layoutChanged(bool /*layoutB*/) {}

    // Any completed frame, good or bad, after the calls above: reception is idle again.
    virtual void frameCompleted() {}
};

// Assembles frames from the byte stream, checks them and hands the good ones to the decoders.
// Layout A is assumed at first; every checksum error switches between the layouts, since the
// unit never says which one it uses.
class FrameReceiver {
public:
    explicit FrameReceiver(LiveRecord& record, FrameObserver* observer = nullptr);

    void setObserver(FrameObserver* observer) { this->observer = observer; }

    // Bytes in arrival order, in batches of any size; state carries over between calls.
    void feed(std::span<const std::uint8_t> bytes);
    void feed(const char* bytes, std::size_t count)
    {
        feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes), count));
    }

    // Start and the receive watchdog drop whatever frame was being assembled.
    void resetToIdle() { recvState = 0; }
    void resetOnTimeout()
    {
        recvState = 0;
        recvCount = 0;
    }

    // The engineer's choice of fan feedback pulses per revolution; used in layout A.
    void setPulsesPerRevChoice(std::int16_t pulses);
    std::int16_t pulsesPerRevChoice() const { return pulsesChoice; }

    FrameStore& store() { return frames; }
    const FrameStore& store() const { return frames; }

    // Reception state, named as the rest of the program knows it.
    std::int16_t recvState = 0; // 0 idle, 1 H1 seen, >= 2 bytes of the frame received
    std::int16_t recvFrameType = 0;
    std::int16_t recvFrameLen = 0;
    std::array<std::int16_t, 4> frameLength{
        FrameFormat::lengthLayoutA[0], FrameFormat::lengthLayoutA[1], FrameFormat::lengthLayoutA[2],
        FrameFormat::lengthLayoutA[3]};
    std::int16_t recvCount = 0;
    bool commActivity = false; // set by every stored data byte, cleared by the clock

    // recvBuffer(1..recvFrameLen-2) of the frame being assembled: data bytes, then checksum.
    std::uint8_t recvBuffer(int k) const { return buffer[static_cast<std::size_t>(k - 1)]; }

private:
    void step(std::uint8_t b);
    void completeFrame(std::uint8_t checksumByte);
    void accept();
    void reject();
    void switchLayout();

    LiveRecord& record;
    FrameObserver* observer;
    FrameStore frames;
    std::int16_t pulsesChoice = FrameStore::defaultPulsesPerRev;
    std::array<std::uint8_t, 64> buffer{};
};

} // namespace kz
