#pragma once

#include "history/ConnectionHealth.h"

#include <QLabel>

namespace kz {

// The connection's health in the status bar: one compact line, coloured green, yellow or red,
// with the explanation as its tool tip. It paints what ConnectionHealth says and decides nothing.
class HealthIndicator : public QLabel {
    Q_OBJECT
public:
    explicit HealthIndicator(QWidget* parent = nullptr);

    void showHealth(const ConnectionHealth& health, qint64 nowMs);
    ConnectionHealth::State state() const { return shown; }

private:
    ConnectionHealth::State shown = ConnectionHealth::State::off;
};

} // namespace kz
