#pragma once

#include "live/FrameDecoders.h"
#include "live/SystemClock.h"

#include <QObject>
#include <QTimer>

namespace kz {

class FrameReceiver;
struct LiveRecord;

// Timer3 and the texts it keeps up to date: the compressor and defrost clocks of the tabs and the
// time of day of the engineering monitor. Runs from set-up on; every type-0 frame sets the clocks
// from the record and restarts the second.
class LiveClocks : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 1000;

    LiveClocks(const LiveRecord& record, FrameReceiver& receiver, QObject* parent = nullptr);

    void start();
    QTimer& timer() { return Timer3; }
    const SystemClock& clock() const { return systemClock; }

public slots:
    void Timer3_Timer();
    void decoded(int frameType, kz::DecodeEffects effects);

signals:
    void clocksChanged(const QString& compressor, const QString& defrost);
    void timeOfDay(const QString& text);

private:
    const LiveRecord& record;
    FrameReceiver& receiver;
    SystemClock systemClock;
    QTimer Timer3;
};

} // namespace kz
