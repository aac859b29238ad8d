#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kz {

// After the device went away, tries every half second to get the line back: the attempt checks
// that the same device is there again and reopens the port. Stops on the first success, or
// when the engineer pauses or quits.
class ReconnectWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int pollMs = 500;

    // attempt: true when the port is open again.
    explicit ReconnectWatcher(std::function<bool()> attempt = {}, QObject* parent = nullptr);
    void setAttempt(std::function<bool()> tryOnce) { attempt = std::move(tryOnce); }

    bool isEnabled() const { return enabled; }
    bool isWatching() const { return timer.isActive(); }
    QTimer& pollTimer() { return timer; }

public slots:
    // The engineer's setting; turning it off stops any watching under way.
    void setEnabled(bool on);
    // The device was lost: start watching, when enabled.
    void watch();
    void stop();
    // One try; public so tests drive it without waiting.
    void poll();

signals:
    void reconnected();

private:
    std::function<bool()> attempt;
    QTimer timer;
    bool enabled = true;
};

} // namespace kz
