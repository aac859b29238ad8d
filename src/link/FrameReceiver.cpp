#include "link/FrameReceiver.h"

#include <algorithm>

namespace kz {

namespace {
// A do-nothing listener keeps the byte step free of null checks.
FrameListener silentListener;
} // namespace

FrameReceiver::FrameReceiver(FrameListener* listener)
    : listener(listener ? listener : &silentListener)
{
}

void FrameReceiver::setListener(FrameListener* newListener)
{
    listener = newListener ? newListener : &silentListener;
}

void FrameReceiver::feed(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Inside a frame every byte but the checksum is data, whatever its value, so a run of
        // them is copied in one go; the byte step only decides at heads and checksums.
        if (state.recvState >= 2 && state.recvState < state.recvFrameLen - 1) {
            const auto run = std::min<std::size_t>(
                bytes.size() - at,
                static_cast<std::size_t>(state.recvFrameLen - 1 - state.recvState));
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), run,
                        buffer.begin() + state.recvCount);
            state.recvState = static_cast<std::int16_t>(state.recvState + run);
            state.recvCount = static_cast<std::int16_t>(state.recvCount + run);
            commActivity = true;
            taken += run;
            at += run;
            continue;
        }
        ++taken;
        step(bytes[at++]);
    }
    // The progress bar is painted between batches, so one report per batch shows the same.
    listener->bytesStored(state.recvCount);
}

// A byte outside a run of data: a head byte, or the checksum that completes the frame.
void FrameReceiver::step(std::uint8_t b)
{
    if (state.recvState == 0) {
        const int type = FrameFormat::typeOfHead1(b);
        if (type >= 0) {
            state.recvFrameType = static_cast<std::int16_t>(type);
            state.recvState = 1;
        }
        return;
    }
    if (state.recvState == 1) {
        // Anything but the matching H2 drops back to idle without a second look, so 5A 5A A5
        // does not start a frame.
        if (b != FrameFormat::head2[static_cast<std::size_t>(state.recvFrameType)]) {
            state.recvState = 0;
            return;
        }
        state.recvState = 2;
        state.recvFrameLen = state.frameLength[static_cast<std::size_t>(state.recvFrameType)];
        state.recvCount = 0;
        listener->frameStarted(state.recvFrameLen - 3);
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        return;
    }
    // Data bytes are taken in runs by feed(); what reaches here is the checksum.
    completeFrame(b);
}

void FrameReceiver::completeFrame(std::uint8_t checksumByte)
{
    buffer[static_cast<std::size_t>(state.recvCount)] = checksumByte;
    const auto data =
        std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(state.recvCount));
    const CompletedFrame frame{.type = state.recvFrameType,
                               .layoutB = inLayoutB,
                               .good = FrameFormat::checksum(data) == checksumByte,
                               .data = data};
    if (!frame.good)
        switchLayout();
    state.recvState = 0;
    state.recvCount = 0;
    listener->frameCompleted(frame);
}

void FrameReceiver::switchLayout()
{
    inLayoutB = !inLayoutB;
    for (int type : {2, 3})
        state.frameLength[static_cast<std::size_t>(type)] =
            static_cast<std::int16_t>(FrameFormat::frameLength(type, inLayoutB));
}

} // namespace kz
