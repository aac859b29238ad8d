#pragma once

#include "lang/ProgramTexts.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace kz {

// How well the line is doing, for the status bar: bytes per second, good and bad frames over the
// last minute, the layout being read and the age of the last good frame. Fed with what the link
// sees and the time in milliseconds (any steady clock), so it never reads a clock itself.
// Memory stays fixed however fast frames come: counts are kept per second for one minute.
class ConnectionHealth {
public:
    enum class State {
        off,    // port closed, or open and waiting for the first frame
        green,  // good frames arrive and fewer than 5 % of the last seconds' frames are bad
        yellow, // the line carries bytes but its frames fail: too many bad, or none good
        red,    // the line is silent for longer than the watchdog
    };
    static constexpr int badPercentLimit = 5;
    // The counts shown are of the last minute; the colour follows the last few seconds, so that
    // a line that came good shows green again soon.
    static constexpr int windowSeconds = 60;
    static constexpr int stateSeconds = 10;
    static QString cableAdvice() { return programText(ProgramText::HealthCableAdvice); }

    explicit ConnectionHealth(int watchdogMs) : watchdogMs(watchdogMs) {}

    void opened(const QString& port, qint64 nowMs);
    void closed();
    void bytesReceived(int count, qint64 nowMs);
    void frameChecked(bool good, bool layoutB, qint64 nowMs);

    State state(qint64 nowMs) const;
    int goodFrames(qint64 nowMs) const { return sum(nowMs, &Second::good); }
    int badFrames(qint64 nowMs) const { return sum(nowMs, &Second::bad); }
    // The bytes of the last whole second.
    int bytesPerSecond(qint64 nowMs) const;
    std::optional<qint64> lastGoodAgeMs(qint64 nowMs) const;
    // Values drawn from frames older than the watchdog are no longer the unit's present state.
    bool valuesStale(qint64 nowMs) const;

    // The indicator's line and its longer explanation.
    QString text(qint64 nowMs) const;
    QString advice(qint64 nowMs) const;

    static QString ageText(qint64 ms);

private:
    struct Second {
        qint64 stamp = -1; // which second this slot holds
        int bytes = 0;
        int good = 0;
        int bad = 0;
    };
    Second& slot(qint64 nowMs);
    int sum(qint64 nowMs, int Second::*field, int overSeconds = windowSeconds) const;
    bool silent(qint64 nowMs) const;
    bool noGoodFrame(qint64 nowMs) const;
    bool tooManyBad(qint64 nowMs) const;

    int watchdogMs;
    QString port;
    bool open = false;
    qint64 openedAt = 0;
    std::optional<qint64> lastGood;
    std::optional<qint64> lastActivity; // bytes or a frame
    std::optional<bool> layoutB;
    std::array<Second, windowSeconds> seconds{};
};

} // namespace kz
