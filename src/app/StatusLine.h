#pragma once

#include <QStatusBar>

class QLabel;

namespace kz {

class ConnectionHealth;
class HealthIndicator;
class Session;

// StatusBar1: panel 1 carries the messages; beside it a replay says what it replays, where no
// other message can take its place, and the health indicator sums up the line.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void setStatusText(const QString& text);
    // The replay's status; hidden when empty.
    void showReplay(const QString& status);
    void showHealth(const ConnectionHealth& health, qint64 nowMs);
    // The messages of the link, the test and the session, and the replay's field.
    void followSession(Session& session);

private:
    QLabel* statusPanel = nullptr;
    QLabel* replayPanel = nullptr;
    HealthIndicator* healthIndicator = nullptr;
};

} // namespace kz
