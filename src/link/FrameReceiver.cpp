#include "link/FrameReceiver.h"

#include "link/FrameFormat.h"
#include "live/LiveRecord.h"

#include <algorithm>

namespace kz {

namespace {
// A do-nothing observer keeps the byte step free of null checks.
FrameObserver silentObserver;
} // namespace

FrameReceiver::FrameReceiver(LiveRecord& record, FrameObserver* observer)
    : record(record), observer(observer ? observer : &silentObserver)
{
}

void FrameReceiver::setPulsesPerRevChoice(std::int16_t pulses)
{
    pulsesChoice = pulses;
    if (!frames.layoutB)
        frames.fanPulsesPerRev = pulses;
}

void FrameReceiver::feed(std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes) {
        step(b);
        observer->progressChanged(recvCount);
    }
}

void FrameReceiver::step(std::uint8_t b)
{
    if (recvState == 0) {
        const int type = FrameFormat::typeOfHead1(b);
        if (type >= 0) {
            recvFrameType = static_cast<std::int16_t>(type);
            recvState = 1;
        }
        return;
    }
    if (recvState == 1) {
        // Anything but the matching H2 drops back to idle without a second look, so 5A 5A A5
        // does not start a frame.
        if (b != FrameFormat::head2[static_cast<std::size_t>(recvFrameType)]) {
            recvState = 0;
            return;
        }
        recvState = 2;
        recvFrameLen = frameLength[static_cast<std::size_t>(recvFrameType)];
        recvCount = 0;
        observer->progressMaximumChanged(recvFrameLen - 3);
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        return;
    }
    if (recvState != recvFrameLen - 1) {
        // Head bytes inside a frame are data: nothing resynchronises before the length is reached.
        ++recvState;
        buffer[static_cast<std::size_t>(recvCount)] = b;
        ++recvCount;
        commActivity = true;
        return;
    }
    completeFrame(b);
}

void FrameReceiver::completeFrame(std::uint8_t checksumByte)
{
    buffer[static_cast<std::size_t>(recvCount)] = checksumByte;
    ++recvCount;
    const auto data =
        std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(recvCount - 1));
    if (FrameFormat::checksum(data) == checksumByte)
        accept();
    else
        reject();
    recvState = 0;
    recvCount = 0;
    observer->frameCompleted();
}

void FrameReceiver::accept()
{
    const int type = recvFrameType;
    observer->checksumGood(type);
    observer->displayBeforeDecode();
    observer->testStartCheck();
    auto& target = frames.frameData[static_cast<std::size_t>(type)];
    const auto dataLength = static_cast<std::size_t>(recvFrameLen - 3);
    target.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(dataLength));
    const DecodeEffects effects = FrameDecoders::decode(type, frames, record);
    observer->frameDecoded(type, effects);
}

void FrameReceiver::reject()
{
    observer->checksumBad(recvFrameType);
    switchLayout();
    observer->layoutChanged(frames.layoutB);
}

void FrameReceiver::switchLayout()
{
    const bool toB = !frames.layoutB;
    for (int type : {2, 3}) {
        const auto t = static_cast<std::size_t>(type);
        frameLength[t] = static_cast<std::int16_t>(FrameFormat::frameLength(type, toB));
        frames.frameData[t].assign(static_cast<std::size_t>(FrameFormat::dataLength(type, toB)), 0);
    }
    const std::size_t units = toB ? 5 : 4;
    frames.indoorStatusBytes.assign(units, {});
    frames.indoorSensorBytes.assign(units, {});
    frames.fanPulsesPerRev = toB ? FrameStore::defaultPulsesPerRev : pulsesChoice;
    frames.lastOutdoorBox = toB ? 58 : 57;
    frames.layoutB = toB;
}

} // namespace kz
