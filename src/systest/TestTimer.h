#pragma once

#include <QObject>
#include <QTimer>

namespace kz {

// The system test's two timers as the test sees them: it only starts and stops them. Their ticks
// are the test's public slots, so the window connects a real timer while tests and the replay tool
// call the slots themselves on their own clock, without sleeping.
class TestTimer {
public:
    virtual ~TestTimer() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// A QTimer behind the interface; its timeout is connected by whoever owns the test.
class QtTestTimer : public TestTimer {
public:
    QtTestTimer(int intervalMs, bool singleShot)
    {
        timer.setInterval(intervalMs);
        timer.setSingleShot(singleShot);
    }
    void start() override { timer.start(); }
    void stop() override { timer.stop(); }
    bool isActive() const override { return timer.isActive(); }
    QTimer& qtimer() { return timer; }

private:
    QTimer timer;
};

} // namespace kz
