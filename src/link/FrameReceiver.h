#pragma once

#include "link/FrameFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace kz {

// A frame as the receiver completed it: its type, the layout it was read in, whether its checksum
// held, and its data bytes D1..Dn (valid only during the call that hands it over).
struct CompletedFrame {
    int type = 0;
    bool layoutB = false;
    bool good = false;
    std::span<const std::uint8_t> data;
};

// Told by the receiver about each frame it assembles. The live feed listens; tests record.
class FrameListener {
public:
    virtual ~FrameListener() = default;

    // A head was accepted: this many bytes (data and checksum) are to follow.
    virtual void frameStarted(int /*byteCount*/) {}
    // After each batch of bytes: how many bytes of the current frame are in (0 when idle).
    virtual void bytesStored(int /*count*/) {}
    // A frame is complete. After a bad one the receiver has already switched its layout.
    virtual void frameCompleted(const CompletedFrame& /*frame*/) {}
};

// Assembles frames from the byte stream and checks their checksums; it knows nothing of what the
// bytes mean. Layout A is assumed at first; every checksum error switches between the layouts,
// since the unit never says which one it uses.
class FrameReceiver {
public:
    explicit FrameReceiver(FrameListener* listener = nullptr);

    void setListener(FrameListener* listener);

    // Bytes in arrival order, in batches of any size; state carries over between calls.
    void feed(std::span<const std::uint8_t> bytes);
    void feed(const char* bytes, std::size_t count)
    {
        feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes), count));
    }

    // Start and the receive watchdog drop whatever frame was being assembled.
    void resetToIdle() { state.recvState = 0; }
    void resetOnTimeout()
    {
        state.recvState = 0;
        state.recvCount = 0;
    }

    bool layoutB() const { return inLayoutB; }

    // Bytes handed to feed() so far, counting the byte being handled while a listener is told of
    // it: a replay reads the line time of a frame from it.
    std::uint64_t bytesTaken() const { return taken; }

    // Reception state, named as the rest of the program knows it; only the receiver changes it.
    struct Reception {
        std::int16_t recvState = 0; // 0 idle, 1 H1 seen, >= 2 bytes of the frame received
        std::int16_t recvFrameType = 0;
        std::int16_t recvFrameLen = 0;
        std::array<std::int16_t, 4> frameLength{
            FrameFormat::lengthLayoutA[0], FrameFormat::lengthLayoutA[1],
            FrameFormat::lengthLayoutA[2], FrameFormat::lengthLayoutA[3]};
        std::int16_t recvCount = 0;
    };
    const Reception& reception() const { return state; }

    // Whether a data byte was stored since the last call: the system clocks run only while the
    // line carries data.
    bool takeActivity() { return std::exchange(commActivity, false); }

    // recvBuffer(1..recvFrameLen-2) of the frame being assembled: data bytes, then checksum.
    std::uint8_t recvBuffer(int k) const { return buffer[static_cast<std::size_t>(k - 1)]; }

private:
    void step(std::uint8_t b);
    void completeFrame(std::uint8_t checksumByte);
    void switchLayout();

    FrameListener* listener;
    Reception state;
    bool commActivity = false;
    std::uint64_t taken = 0;
    bool inLayoutB = false;
    std::array<std::uint8_t, FrameFormat::longestFrame> buffer{};
};

} // namespace kz
