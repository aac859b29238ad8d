/*
 * Runs the one-second Timer3: each tick emits the time of day, advances the compressor and defrost
 * clocks with the receiver's activity since the last tick, and emits both clock texts.
 */
#include "live/LiveClocks.h"

#include "link/FrameReceiver.h"

#include <QTime>

namespace kz {

LiveClocks::LiveClocks(const LiveRecord& record, FrameReceiver& receiver, QObject* parent)
    : QObject(parent), record(record), receiver(receiver)
{
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(intervalMs);
    connect(&Timer3, &QTimer::timeout, this, &LiveClocks::Timer3_Timer);
}

void LiveClocks::start()
{
    emit timeOfDay(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    Timer3.start();
}

void LiveClocks::Timer3_Timer()
{
    emit timeOfDay(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    systemClock.tick(record, receiver.takeActivity());
    emit clocksChanged(SystemClock::format(systemClock.compClockSeconds),
                       SystemClock::format(systemClock.defrostClockSeconds));
}

void LiveClocks::decoded(int /*frameType*/, DecodeEffects effects)
{
    if (!effects.restartClock)
        return;
    systemClock.reload(record);
    // Starting an active QTimer restarts its interval, so the next tick comes a full second after
    // the reload.
    Timer3.start();
}

} // namespace kz
